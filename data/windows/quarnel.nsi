; The per-user Windows installer: no administrator rights, the program in
; %LOCALAPPDATA%\Programs\Quarnel, a Start-menu entry that asks for the
; extract, an uninstaller in the user's list of apps, and Quarnel offered
; under "Open with" for .txt files without becoming their default program.
;
; Over an earlier install it upgrades in place: the earlier version's own
; uninstaller removes what it installed (so nothing it shipped and this one
; does not is left), the settings in %APPDATA% stay, and the list of apps
; keeps one entry. A Quarnel running from the folder is asked to be closed
; first; an older version is not installed over a newer one unless forced.
;
; Command line (winget passes /S):
;   /S               silent; a running Quarnel is waited for, /WAIT=seconds
;                    long (default 30), then the installer ends with status 3
;   /ALLOWDOWNGRADE  install even over a newer version (otherwise status 4;
;                    without /S a question, No by default)
; Exit status: 0 installed, 1 cancelled, 2 failed, 3 Quarnel still running,
; 4 a newer version is installed.
;
; makensis is given:
;   -DVERSION=x.y.z -DFILE_VERSION=x.y.z.0 -DSTAGE=<folder holding the program>
;   -DOUTFILE=<installer> -DUNINSTALL_LIST=<the Delete and RMDir lines of what
;   STAGE holds> -DHOMEPAGE=<url>
;   -DICON=<quarnel.ico>, when there is one
;   -DSIGN=<command signing the file named after it>, when signing

; A 64-bit installer, as the program is, and as Wine without its 32-bit part runs.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP "Quarnel"
; Its name is the ProductCode package managers match the install by.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quarnel"
!define OPEN_WITH_KEY "Software\Classes\Applications\quarnel.exe"
!define EXIT_RUNNING 3
!define EXIT_DOWNGRADE 4
!define DEFAULT_WAIT_SECONDS 30

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Quarnel developers"

; Both the installer and, inside it, the uninstaller are signed as makensis
; writes them, so neither reaches a user unsigned.
!ifdef SIGN
  !finalize '"${SIGN}" "%1"'
  !uninstfinalize '"${SIGN}" "%1"'
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"

Var Installed    ; the version installed before, or empty
Var FolderText   ; what the folder page says
Var WaitSeconds  ; how long a silent run waits for Quarnel to be closed

; The program's own icon, when its build rendered one.
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_FINISHPAGE_RUN "$INSTDIR\quarnel.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--file-dialog"
; An upgrade goes where the earlier version is: the page says so, and its
; folder cannot be changed.
!define MUI_DIRECTORYPAGE_TEXT_TOP "$FolderText"
!define MUI_PAGE_CUSTOMFUNCTION_SHOW LockFolderOnUpgrade
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"


; A running program holds its file open against writing; that is what
; marks Quarnel as running, whichever version it is. Sets $0 to 1 when the
; program in $INSTDIR is running.
!macro QuarnelRunningTest prefix
  Function ${prefix}QuarnelRunning
    StrCpy $0 0
    IfFileExists "$INSTDIR\quarnel.exe" 0 done
    ClearErrors
    FileOpen $1 "$INSTDIR\quarnel.exe" a
    IfErrors 0 close
    StrCpy $0 1
    Goto done
    close:
    FileClose $1
    done:
  FunctionEnd

  ; Returns once Quarnel is not running: asks the user to close it, or,
  ; silent, waits; ends the installer with EXIT_RUNNING when it stays.
  Function ${prefix}WaitUntilQuarnelCloses
    StrCpy $R1 0  ; seconds waited
    ${Do}
      Call ${prefix}QuarnelRunning
      ${If} $0 = 0
        Return
      ${EndIf}
      ${If} ${Silent}
        ${If} $R1 >= $WaitSeconds
          SetErrorLevel ${EXIT_RUNNING}
          Quit
        ${EndIf}
        Sleep 1000
        IntOp $R1 $R1 + 1
      ${ElseIfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
          "Quarnel is running. Close it, then choose Retry.$\r$\n$\r$\nCancel leaves Quarnel as it is." \
          IDRETRY`
        SetErrorLevel ${EXIT_RUNNING}
        Quit
      ${EndIf}
    ${Loop}
  FunctionEnd

  Function ${prefix}ReadWaitOption
    ${${prefix}GetParameters} $0
    ClearErrors
    ${${prefix}GetOptions} $0 "/WAIT=" $WaitSeconds
    ${If} ${Errors}
      StrCpy $WaitSeconds ${DEFAULT_WAIT_SECONDS}
    ${EndIf}
    IntOp $WaitSeconds $WaitSeconds + 0
  FunctionEnd
!macroend
!insertmacro QuarnelRunningTest ""
!insertmacro QuarnelRunningTest "un."

Function .onInit
  SetShellVarContext current
  Call ReadWaitOption
  ReadRegStr $Installed HKCU "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $Installed == ""
    StrCpy $FolderText "Setup will install ${APP} ${VERSION} for you alone, in the folder below. \
To install it in another folder, choose Browse."
    Return
  ${EndIf}
  StrCpy $FolderText "${APP} $Installed is installed in the folder below. \
Install replaces it with ${VERSION}; your settings stay as they are."
  ; 1: what is installed is newer than this.
  ${VersionCompare} "$Installed" "${VERSION}" $0
  ${If} $0 != 1
    Return
  ${EndIf}
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/ALLOWDOWNGRADE" $2
  ${IfNot} ${Errors}
    Return
  ${EndIf}
  ${IfNot} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
      "Quarnel $Installed is installed, which is newer than this installer's ${VERSION}.$\r$\n$\r$\nReplace it with the older ${VERSION}?" \
      /SD IDNO IDYES`
    SetErrorLevel ${EXIT_DOWNGRADE}
    Quit
  ${EndIf}
FunctionEnd

Function un.onInit
  Call un.ReadWaitOption
FunctionEnd

Function LockFolderOnUpgrade
  ${If} $Installed != ""
    ; The page's folder box and its Browse button.
    FindWindow $0 "#32770" "" $HWNDPARENT
    GetDlgItem $1 $0 1019
    EnableWindow $1 0
    GetDlgItem $1 $0 1001
    EnableWindow $1 0
  ${EndIf}
FunctionEnd

Section "Quarnel"
  SetShellVarContext current
  ; Nothing is touched while the program runs: a half-replaced folder would
  ; start neither version.
  Call WaitUntilQuarnelCloses
  ; The earlier version's own list, run in place (_?=) so it finishes
  ; before anything is copied; it leaves itself, which is replaced below.
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    DetailPrint "Removing the earlier version $Installed"
    ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  ${EndIf}

  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\quarnel.exe" "--file-dialog" \
    "$INSTDIR\quarnel.exe" 0 SW_SHOWNORMAL "" "Station-list viewer for amateur radio operators"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quarnel developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${HOMEPAGE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quarnel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; "Open with" for .txt files; the default program for them stays as it is.
  WriteRegStr HKCU "${OPEN_WITH_KEY}" "FriendlyAppName" "${APP}"
  WriteRegStr HKCU "${OPEN_WITH_KEY}\shell\open\command" "" '"$INSTDIR\quarnel.exe" "%1"'
  WriteRegStr HKCU "${OPEN_WITH_KEY}\SupportedTypes" ".txt" ""
  WriteRegStr HKCU "Software\Classes\.txt\OpenWithList\quarnel.exe" "" ""
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.WaitUntilQuarnelCloses
  Delete "$SMPROGRAMS\${APP}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "${OPEN_WITH_KEY}"
  DeleteRegKey HKCU "Software\Classes\.txt\OpenWithList\quarnel.exe"
  ; Only what the installer put there: the user's settings (in AppData) and
  ; anything else in the folder stay.
  !include "${UNINSTALL_LIST}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
SectionEnd

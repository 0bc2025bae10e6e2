; The installer script of Quarnel 0.1, as it was before upgrades were handled:
; the upgrade test builds the 0.1 installer with it, to install over.
; The per-user Windows installer: no administrator rights, the program in
; %LOCALAPPDATA%\Programs\Quarnel, a Start-menu entry that asks for the
; extract, an uninstaller in the user's list of apps, and Quarnel offered
; under "Open with" for .txt files without becoming their default program.
; /S installs and uninstalls silently. makensis is given:
;   -DVERSION=x.y -DSTAGE=<folder holding the program> -DOUTFILE=<installer>
;   -DUNINSTALL_LIST=<the Delete and RMDir lines of what STAGE holds>
;   -DICON=<quarnel.ico>, when there is one

; A 64-bit installer, as the program is, and as Wine without its 32-bit part runs.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!define APP "Quarnel"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quarnel"
!define OPEN_WITH_KEY "Software\Classes\Applications\quarnel.exe"

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Quarnel developers"

!include "MUI2.nsh"
; The program's own icon, when its build rendered one.
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif
!define MUI_FINISHPAGE_RUN "$INSTDIR\quarnel.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--file-dialog"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Quarnel"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\quarnel.exe" "--file-dialog" \
    "$INSTDIR\quarnel.exe" 0 SW_SHOWNORMAL "" "Station-list viewer for amateur radio operators"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Quarnel developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quarnel.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; "Open with" for .txt files; the default program for them stays as it is.
  WriteRegStr HKCU "${OPEN_WITH_KEY}" "FriendlyAppName" "${APP}"
  WriteRegStr HKCU "${OPEN_WITH_KEY}\shell\open\command" "" '"$INSTDIR\quarnel.exe" "%1"'
  WriteRegStr HKCU "${OPEN_WITH_KEY}\SupportedTypes" ".txt" ""
  WriteRegStr HKCU "Software\Classes\.txt\OpenWithList\quarnel.exe" "" ""
SectionEnd

Section "Uninstall"
  SetShellVarContext current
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

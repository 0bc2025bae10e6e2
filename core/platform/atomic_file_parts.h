#pragma once
// What every implementation of AtomicFileWriter shares: the buffer size and
// the names of the hidden temporaries, "." + the target's name + "." + six
// letters or digits, so each sweeps up exactly what a killed writer leaves.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarnel::atomic_file_parts {

inline constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// A live writer's temporary is never swept; a minute's age as well keeps one
// that another program is just creating safe.
inline constexpr long long kStaleAfterSeconds = 60;

// ".name." for a target whose file name, without its folder, is file_name.
std::string TempPrefix(std::string_view file_name);
// candidate is prefix and six letters or digits.
bool IsTempNameOf(std::string_view candidate, std::string_view prefix);
// prefix and six letters or digits, different at every call; process_id
// keeps two processes apart. The file is created exclusively, so a name
// that is taken only costs another try.
std::string NewTempName(std::string_view prefix, std::uint64_t process_id);

}  // namespace quarnel::atomic_file_parts

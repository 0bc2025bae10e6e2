#pragma once

#include <string>

namespace quarnel::bench {

// Path of a synthetic extract of that many entries: $QUARNEL_EXTRACT_DIR/<n>.txt
// when it exists there, otherwise generated once per run into a temporary folder.
const std::string& ExtractPath(long entries);

// The whole file, for measurements that leave the disk out.
const std::string& ExtractBytes(long entries);

}  // namespace quarnel::bench

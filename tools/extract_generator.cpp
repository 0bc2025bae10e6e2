/*
 * Builds a made-up station list as tab-separated text with CRLF line ends, one row per station,
 * around a reference callsign. WriteExtract checks the options, then constructs a Generator, which
 * settles the reference station's place, row and the list of dates before Run writes the header
 * and the rows. Run hands the text over in large pieces through a callback, and MakeExtract and
 * WriteExtractFile are two such receivers. One seeded Random supplies every choice, so adding,
 * dropping or moving a single draw changes whatever is generated after it.
 */
#include "extract_generator.h"

#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace quarnel::tools {

namespace {

using std::string_view;

// splitmix64: small, fast and the same on every platform, unlike the
// standard library's distributions.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  // The state steps by an odd constant and wraps modulo 2^64, so it passes through all 2^64 values
  // before repeating. The shifts and multiplications only scramble a copy, so a seed of 0 works
  // like the rest.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }
  // 0 <= result < n, for n >= 1.
  std::uint64_t Below(std::uint64_t n) {
    // Takes the high half of the 128-bit product, which scales the draw to the range without a
    // division: for n = 10, a draw of 2^63 gives 5. One draw is used whatever n is.
    return static_cast<std::uint64_t>((static_cast<unsigned __int128>(Next()) * n) >> 64);
  }
  template <typename T, std::size_t N>
  const T& Pick(const std::array<T, N>& items) {
    return items[Below(N)];
  }
  // 0 <= result < 1.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

constexpr std::array<string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Windows-1252 bytes, as the extract is written.
constexpr std::array<string_view, 60> kFirstNames = {
    "John",     "Peter",    "David",       "Michael", "Robert",  "Paul",    "Mark",      "Stephen",
    "Andrew",   "Ian",      "Graham",      "Bruce",   "Gary",    "Wayne",   "Kevin",     "Colin",
    "Neil",     "Geoff",    "Trevor",      "Barry",   "Alan",    "Brian",   "Chris",     "Tony",
    "Greg",     "Ross",     "Rod",         "Keith",   "Allan",   "Mary",    "Susan",     "Helen",
    "Margaret", "Jenny",    "Karen",       "Julie",   "Anne",    "Kate",    "Liz",       "Fiona",
    "Sarah",    "Emma",     "Ruth",        "Joan",    "Jos\xE9", "Ren\xE9", "J\xFCrgen", "Zo\xEB",
    "S\xF8ren", "Bj\xF6rn", "Fran\xE7ois", "Hans",    "Nguyen",  "Wei",     "Raj",       "Ahmed",
    "Luca",     "Marco",    "Dimitri",     "Nikos"};

// Windows-1252 bytes here too. A \x escape swallows every hex digit after it, so a name with a to
// f or a digit right after the accented letter would need its literal split.
constexpr std::array<string_view, 50> kLastNames = {
    "Smith",   "Jones",    "Williams", "Brown",  "Wilson",   "Taylor",    "Johnson", "White",
    "Martin",  "Anderson", "Thompson", "Walker", "Harris",   "Lee",       "Ryan",    "Robinson",
    "Kelly",   "King",     "Davis",    "Wright", "Evans",    "Roberts",   "Green",   "Hall",
    "Wood",    "Jackson",  "Clarke",   "Patel",  "Campbell", "Mitchell",  "Hughes",  "Murphy",
    "O'Brien", "McDonald", "Stewart",  "Young",  "Edwards",  "Turner",    "Hill",    "Morris",
    "Cooper",  "Ward",     "Baker",    "Morgan", "Bell",     "M\xFCller", "Tran",    "Papadopoulos",
    "Nguyen",  "Russo"};

struct Region {
  string_view name;
  std::vector<string_view> towns;
};

// Built on the first call and kept until the program ends, so references and views into it stay
// valid. The name doubles as the lookup key and as the text printed after the town.
const std::vector<Region>& Regions() {
  static const std::vector<Region> regions = {
      {"ACT", {"Belconnen", "Tuggeranong", "Woden", "Gungahlin", "Weston Creek", "Kambah"}},
      {"NSW",
       {"Parramatta", "Penrith", "Wollongong", "Newcastle", "Gosford", "Orange", "Dubbo",
        "Wagga Wagga", "Armidale", "Tamworth", "Queanbeyan", "Albury", "Lismore"}},
      {"VIC",
       {"Glen Waverley", "Box Hill", "Ballarat", "Bendigo", "Geelong", "Frankston", "Dandenong",
        "Mildura", "Shepparton", "Warrnambool", "Wodonga", "Sale"}},
      {"QLD",
       {"Toowoomba", "Cairns", "Townsville", "Mackay", "Rockhampton", "Ipswich", "Bundaberg",
        "Gympie", "Southport", "Caloundra", "Mount Isa", "Longreach"}},
      {"SA",
       {"Elizabeth", "Mount Gambier", "Whyalla", "Port Augusta", "Glenelg", "Murray Bridge",
        "Port Lincoln", "Gawler"}},
      {"WA",
       {"Fremantle", "Joondalup", "Bunbury", "Geraldton", "Albany", "Kalgoorlie", "Mandurah",
        "Broome", "Karratha"}},
      {"TAS", {"Launceston", "Devonport", "Burnie", "Hobart", "Kingston", "Ulverstone"}},
      {"NT", {"Darwin", "Palmerston", "Alice Springs", "Katherine", "Tennant Creek"}},
      {"NZ", {"Auckland", "Hamilton", "Wellington", "Christchurch", "Dunedin", "Napier"}},
      {"EXT", {"Norfolk Island", "Christmas Island", "Lord Howe Island", "Cocos Islands"}},
      {"ANT", {"Casey Station", "Davis Station", "Mawson Station"}},
      {"PNG", {"Port Moresby", "Lae", "Madang"}},
  };
  return regions;
}

// Throws if a prefix table names a region that Regions() lacks, so a new region code has to be
// added in both places.
const Region& FindRegion(string_view name) {
  for (const Region& region : Regions())
    if (region.name == name) return region;
  throw std::logic_error("unknown region");
}

// A callsign prefix, the region it is in and the locator fields found there.
struct Prefix {
  string_view prefix;
  string_view region;
  // Repeats act as weights: {"QF", "QF", "QG"} gives QF two times in three. Must not be empty.
  std::vector<string_view> fields;
};

// VK1 to VK8, the districts most entries come from, in that order.
const std::vector<Prefix>& Districts() {
  // The order matters, as Generator takes index 2 (VK3) as its default home.
  static const std::vector<Prefix> districts = {
      {"VK1", "ACT", {"QF"}},
      {"VK2", "NSW", {"QF", "QF", "QG"}},
      {"VK3", "VIC", {"QF", "QF", "PF"}},
      {"VK4", "QLD", {"QG", "QG", "QH", "PG"}},
      {"VK5", "SA", {"PF", "PF", "PG"}},
      {"VK6", "WA", {"OF", "OF", "OG", "OH"}},
      {"VK7", "TAS", {"QE"}},
      {"VK8", "NT", {"PH", "PG", "OH"}},
  };
  return districts;
}

const std::vector<Prefix>& OtherPrefixes() {
  static const std::vector<Prefix> others = {
      {"ZL1", "NZ", {"RF"}},
      {"ZL2", "NZ", {"RE", "RF"}},
      {"ZL3", "NZ", {"RE"}},
      {"ZL4", "NZ", {"RE"}},
      {"VK9", "EXT", {"RG", "OH", "NH"}},
      {"VK0", "ANT", {"QC", "MC"}},
      {"P29", "PNG", {"QI"}},
      {"VI3", "VIC", {"QF"}},
      {"AX2", "NSW", {"QF"}},
  };
  return others;
}

// Repeats are weights: Advanced holds four of the ten places and Standard two.
constexpr std::array<string_view, 10> kLicences = {
    "Advanced", "Standard", "Foundation", "Advanced",     "Advanced",
    "Standard", "Advanced", "Repeater",   "Club station", "Beacon"};

constexpr std::array<string_view, 3> kProfileSuburbs = {"Profile withheld", "See Profile",
                                                        "Details in Profile"};

constexpr string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// 24 letters, a to x, matching the Below(24) in Subsquare.
constexpr string_view kSubsquares = "abcdefghijklmnopqrstuvwx";

// The items must not be empty: Below(0) yields 0, which would index past the end.
template <typename T>
const T& PickFrom(Random& random, const std::vector<T>& items) {
  return items[random.Below(items.size())];
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Centre of a 4- or 6-character locator, in radians.
struct Position {
  double lat;
  double lon;
};

// Needs at least two letters and two digits, in either case, and doesn't check for them. QF22
// starts at longitude 16 * 20 + 2 * 2 - 180 = 144 and latitude 5 * 10 + 2 - 90 = -38, the
// south-west corner, so half a cell is added to reach the centre: 145, -37.5.
Position LocatorCentre(string_view locator) {
  double lon = (Upper(locator[0]) - 'A') * 20 + (locator[2] - '0') * 2 - 180;
  double lat = (Upper(locator[1]) - 'A') * 10 + (locator[3] - '0') - 90;
  if (locator.size() >= 6) {
    // A subsquare is 5 minutes wide and 2.5 high, and the second term is half of that. QF22le
    // comes to about 144.958, -37.813.
    lon += (Upper(locator[4]) - 'A') * 5.0 / 60 + 2.5 / 60;
    lat += (Upper(locator[5]) - 'A') * 2.5 / 60 + 1.25 / 60;
  } else {
    lon += 1.0;
    lat += 0.5;
  }
  constexpr double kRadians = std::numbers::pi / 180;
  return {lat * kRadians, lon * kRadians};
}

// "1234 km @ 56 deg" from `from` to `to`, great-circle.
std::string DistanceAndBearing(Position from, Position to) {
  const double dlon = to.lon - from.lon;
  const double y = std::sin(dlon) * std::cos(to.lat);
  const double x = std::cos(from.lat) * std::sin(to.lat) -
                   std::sin(from.lat) * std::cos(to.lat) * std::cos(dlon);
  const double c = std::sin(from.lat) * std::sin(to.lat) +
                   std::cos(from.lat) * std::cos(to.lat) * std::cos(dlon);
  // atan2 with both sine and cosine stays accurate for very near and nearly opposite points, where
  // acos of c alone would lose digits or fail if rounding took c past 1.
  const long km = std::lround(6371.0 * std::atan2(std::hypot(x, y), c));
  // Rounds first, then folds -180..180 into 0..359, so -90 becomes 270 and -0.3 becomes 0, never
  // 360.
  const long degrees = ((std::lround(std::atan2(y, x) * 180 / std::numbers::pi) % 360) + 360) % 360;
  return std::to_string(km) + " km @ " + std::to_string(degrees) + " deg";
}

// Keeps the last two digits: 7 gives "07".
std::string TwoDigits(unsigned value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string DayText(std::chrono::year_month_day day) {
  return TwoDigits(static_cast<unsigned>(day.day())) + "-" +
         std::string(kMonths[static_cast<unsigned>(day.month()) - 1]) + "-" +
         std::to_string(static_cast<int>(day.year()));
}

std::string Locator(Random& random, const std::vector<string_view>& fields) {
  std::string square(PickFrom(random, fields));
  square += static_cast<char>('0' + random.Below(10));
  square += static_cast<char>('0' + random.Below(10));
  return square;
}

// Braces evaluate left to right, so the longitude letter is drawn before the latitude one.
std::string Subsquare(Random& random) {
  return {kSubsquares[random.Below(24)], kSubsquares[random.Below(24)]};
}

// Expects options that passed CheckExtractOptions and keeps a reference to them, so they must
// outlive it.
class Generator {
 public:
  explicit Generator(const ExtractOptions& options) : options_(options), random_(options.seed) {
    const auto& districts = Districts();
    const Prefix* home = &districts[2];  // VIC unless the callsign says otherwise
    // Only Districts() is searched, so a reference such as ZL1ABC keeps the VIC default.
    for (const Prefix& district : districts)
      if (options.ref.starts_with(district.prefix)) home = &district;
    ref_region_ = home->region;
    ref_locator_ = Locator(random_, home->fields) + Subsquare(random_);
    ref_position_ = LocatorCentre(ref_locator_);
    // With no entries the index equals the row count, which the loop never reaches, and Below(0)
    // is avoided.
    ref_at_ = options.entries > 0 ? random_.Below(options.entries) : options.entries;

    const std::chrono::sys_days end{options.end_date};
    // Counts down so the end date lands last, where Run reads it with back() for the header.
    for (int i = kDays - 1; i >= 0; --i)
      days_.push_back(DayText(std::chrono::year_month_day{end - std::chrono::days{i}}));
  }

  // The piece given to write is a view of a buffer that is cleared afterwards, so the receiver
  // must use or copy it before returning. Pieces end on whole rows. With zero entries the header
  // is still written.
  void Run(const std::function<void(std::string_view)>& write) {
    std::string out;
    // The extra room lets the row that crosses the chunk size fit without a reallocation.
    out.reserve(kChunk + 1024);
    out += "Spotdesk station list extract\r\n";
    out += "Extract made " + days_.back() + " 06:00 for " + options_.ref + "\r\n";
    out += "\r\n";
    out += "Callsign\tName\tSuburb\tLocator\tLicence\tLast updated\t" + options_.ref +
           " Dist/Bearing\r\n";
    for (std::uint64_t i = 0; i < options_.entries; ++i) {
      AppendEntry(i, out);
      if (out.size() >= kChunk) {
        write(out);
        out.clear();
      }
    }
    if (!out.empty()) write(out);
  }

 private:
  // 1096 days, the end date and the 1095 before it. CheckExtractOptions uses the same 3 * 365 for
  // the earliest year, so change them together.
  static constexpr int kDays = 3 * 365 + 1;
  static constexpr std::size_t kChunk = 1 << 20;

  void AppendEntry(std::uint64_t index, std::string& out) {
    std::string call, locator, distance;
    string_view region;
    if (index == ref_at_) {
      call = options_.ref;
      region = ref_region_;
      locator = ref_locator_;
      distance = "0 km @ 0 deg";
    } else {
      // Both branches return references into static tables, so prefix stays valid for the rest of
      // the row.
      const Prefix& prefix = random_.Unit() < 0.95 ? PickFrom(random_, Districts())
                                                   : PickFrom(random_, OtherPrefixes());
      region = prefix.region;
      std::string suffix{kLetters[random_.Below(26)], kLetters[random_.Below(26)]};
      if (random_.Unit() < 0.7) suffix += kLetters[random_.Below(26)];
      call = std::string(prefix.prefix) + suffix;
      // Keeps the reference callsign to its own row: with VK3XYZ as reference, a random match
      // becomes VK3XYQ, and with VK3XYQ it becomes VK3XYR. Other callsigns may repeat.
      if (call == options_.ref) call.back() = call.back() == 'Q' ? 'R' : 'Q';
      locator = RandomLocator(prefix.fields);
      distance = RandomDistance(locator);
    }

    // One draw decides the odd rows: 1% get an extra leading "sponsor" field, which shifts the
    // other columns by one, and 1% are wrapped whole in quotes, closed by the same range test at
    // the end of the row.
    const double line_kind = random_.Unit();
    if (line_kind < 0.01)
      out += "sponsor\t";
    else if (line_kind < 0.02)
      out += '"';
    out += call;
    out += '\t';
    out += random_.Pick(kFirstNames);
    out += ' ';
    out += random_.Pick(kLastNames);
    out += '\t';
    if (random_.Unit() < 0.01) {
      out += random_.Pick(kProfileSuburbs);
    } else {
      out += PickFrom(random_, FindRegion(region).towns);
      out += ' ';
      out += region;
    }
    out += '\t';
    out += locator;
    out += '\t';
    // 60% a licence with a year from 1960 to 2025, 30% a listing count, and 10% an empty field
    // whose tab is still written.
    const double licence = random_.Unit();
    if (licence < 0.6) {
      out += random_.Pick(kLicences);
      out += " licence since ";
      out += std::to_string(1960 + random_.Below(66));
    } else if (licence < 0.9) {
      out += "Listed " + std::to_string(random_.Below(1000)) + " times, QSL bureau";
    }
    out += '\t';
    out += days_[random_.Below(days_.size())];
    out += ' ';
    // Minute of the day, 0 to 1439: 870 prints as 14:30.
    const auto minute = random_.Below(24 * 60);
    out += TwoDigits(static_cast<unsigned>(minute / 60));
    out += ':';
    out += TwoDigits(static_cast<unsigned>(minute % 60));
    out += '\t';
    out += distance;
    if (line_kind >= 0.01 && line_kind < 0.02) out += '"';
    out += "\r\n";
  }

  // About 2% none, 10% four characters, the rest six in mixed case.
  std::string RandomLocator(const std::vector<string_view>& fields) {
    const double kind = random_.Unit();
    if (kind < 0.02) return {};
    std::string square = Locator(random_, fields);
    if (kind < 0.12) return square;
    std::string subsquare = Subsquare(random_);
    // The limits are cumulative: 68% take the usual QF22le form, the next 15% QF22LE and the last
    // 5% qf22le. LocatorCentre reads all three alike.
    if (kind < 0.80) return square + subsquare;
    if (kind < 0.95) {
      for (char& c : subsquare) c = Upper(c);
      return square + subsquare;
    }
    for (char& c : square) c = Lower(c);
    return square + subsquare;
  }

  std::string RandomDistance(const std::string& locator) {
    // Must come first, since LocatorCentre indexes four characters without checking the length.
    if (locator.empty()) return random_.Unit() < 0.5 ? "@ N/A" : "";
    const std::string text = DistanceAndBearing(ref_position_, LocatorCentre(locator));
    // Four characters only fix the station to a whole square, so the distance to its centre is
    // marked approximate.
    if (locator.size() == 4) return "Approx: " + text;
    return random_.Unit() < 0.005 ? "@ N/A" : text;
  }

  const ExtractOptions& options_;
  Random random_;
  string_view ref_region_;
  std::string ref_locator_;
  Position ref_position_{};
  std::uint64_t ref_at_ = 0;
  std::vector<std::string> days_;  // oldest first
};

}  // namespace

// Returns an empty string when the options are usable, otherwise the reason they are not.
std::string CheckExtractOptions(const ExtractOptions& options) {
  if (options.ref.size() < 4) return "the reference callsign needs four or more characters";
  // The callsign is pasted unescaped into the header and its row, where a tab would add a column
  // and a line break would split the row.
  if (options.ref.find_first_of(" \t\r\n\"\x1A") != std::string::npos)
    return "the reference callsign may not hold blanks, tabs or quotes";
  // Has to precede the conversion to sys_days below, which needs a valid date.
  if (!options.end_date.ok()) return "the end date is not a date";
  const int year = static_cast<int>(options.end_date.year());
  if (year < 1000 || year > 9999) return "the end date's year needs four digits";
  // The oldest date a row can carry needs a four-digit year as well: 1003-01-01 reaches back to
  // 1000-01-01 and passes, while 1002-06-01 lands in 999 and is refused.
  const int first_year = static_cast<int>(std::chrono::year_month_day{
      std::chrono::sys_days{options.end_date} -
      std::chrono::days{3 * 365}}.year());
  if (first_year < 1000) return "the end date is too early";
  return {};
}

// Throws invalid_argument before write is called at all if the options are refused. An exception
// from write passes through and ends the run.
void WriteExtract(const ExtractOptions& options,
                  const std::function<void(std::string_view)>& write) {
  if (const std::string problem = CheckExtractOptions(options); !problem.empty())
    throw std::invalid_argument(problem);
  Generator(options).Run(write);
}

std::string MakeExtract(const ExtractOptions& options) {
  std::string all;
  WriteExtract(options, [&all](std::string_view piece) { all += piece; });
  return all;
}

void WriteExtractFile(const ExtractOptions& options, const std::string& path) {
  // Binary mode, as text mode on Windows would turn each \r\n into \r\r\n.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot create " + path);
  WriteExtract(options, [&out](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  });
  // Closing flushes what is still buffered, so the test after it catches a failed flush as well as
  // an earlier failed write, which leaves the stream in its error state.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace quarnel::tools

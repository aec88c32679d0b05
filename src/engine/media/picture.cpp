// picture.cpp — reading picture files: JSON -> Picture with strict checks, and
// the library that loads a folder tree of them.
//
// Layout: small field readers (each names the field path on error), the shape
// reader, ParsePicture, then PictureLibrary. Unknown keys are errors so that a
// misspelt field never silently falls back to a default.
#include "engine/media/picture.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/media/media_cache.h"
#include "engine/media/picture_read_cache.h"
#include "engine/parallel.h"

namespace df {
namespace {

using nlohmann::json;

class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
    throw ContentError(file_, field, what);
  }

  const json& Member(const json& obj, const std::string& path, const char* key) const {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(Join(path, key), "missing");
    return *it;
  }

  float Number(const json& v, const std::string& field) const {
    if (!v.is_number()) Fail(field, "expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e6) Fail(field, "number out of range");
    return static_cast<float>(d);
  }

  float Positive(const json& v, const std::string& field) const {
    float f = Number(v, field);
    if (!(f > 0)) Fail(field, "must be greater than 0");
    return f;
  }

  float NonNegative(const json& v, const std::string& field) const {
    float f = Number(v, field);
    if (f < 0) Fail(field, "must not be negative");
    return f;
  }

  Vec2 Point(const json& v, const std::string& field) const {
    if (!v.is_array() || v.size() != 2) Fail(field, "expected [x, y]");
    return {Number(v[0], field + "[0]"), Number(v[1], field + "[1]")};
  }

  bool Bool(const json& v, const std::string& field) const {
    if (!v.is_boolean()) Fail(field, "expected true or false");
    return v.get<bool>();
  }

  // "#rrggbb" or "#rrggbbaa".
  PictureColor Colour(const json& v, const std::string& field) const {
    if (!v.is_string()) Fail(field, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    const std::string& s = v.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Fail(field, "bad colour \"" + s + "\"");
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < s.size(); i += 2) {
      int hi = Hex(s[i]), lo = Hex(s[i + 1]);
      if (hi < 0 || lo < 0) Fail(field, "bad colour \"" + s + "\"");
      bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
  }

  void OnlyKeys(const json& obj, const std::string& path,
                std::initializer_list<const char*> allowed) const {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = std::any_of(allowed.begin(), allowed.end(),
                               [&](const char* k) { return it.key() == k; });
      if (!known) Fail(Join(path, it.key().c_str()), "unknown field");
    }
  }

  static std::string Join(const std::string& path, const char* key) {
    return path.empty() ? std::string(key) : path + "." + key;
  }

 private:
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  const std::string& file_;
};

std::vector<Vec2> Points(const Reader& rd, const json& obj, const std::string& path,
                         size_t minimum) {
  const std::string field = path + ".points";
  const json& v = rd.Member(obj, path, "points");
  if (!v.is_array()) rd.Fail(field, "expected a list of [x, y]");
  if (v.size() < minimum)
    rd.Fail(field, "needs at least " + std::to_string(minimum) + " points, has " +
                       std::to_string(v.size()));
  std::vector<Vec2> pts;
  pts.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) pts.push_back(rd.Point(v[i], field + "[" + std::to_string(i) + "]"));
  return pts;
}

PictureShape ReadShape(const Reader& rd, const json& s, const std::string& path) {
  if (!s.is_object()) rd.Fail(path, "expected an object");
  PictureShape shape;
  const json& kind = rd.Member(s, path, "kind");
  if (!kind.is_string()) rd.Fail(path + ".kind", "expected a string");
  const std::string& k = kind.get_ref<const std::string&>();
  auto f = [&](const char* key) { return Reader::Join(path, key); };

  // Keys every kind accepts, then the kind's own.
#define DF_COMMON_KEYS "kind", "fill", "grad", "stroke", "sw", "mirror", "rot", "tx", "ty"
  if (k == "poly") {
    rd.OnlyKeys(s, path, {DF_COMMON_KEYS, "points"});
    shape.kind = ShapeKind::Poly;
    shape.points = Points(rd, s, path, 3);
  } else if (k == "line") {
    rd.OnlyKeys(s, path, {DF_COMMON_KEYS, "points", "width", "cap"});
    shape.kind = ShapeKind::Line;
    shape.points = Points(rd, s, path, 2);
    shape.width = rd.Positive(rd.Member(s, path, "width"), f("width"));
    if (auto it = s.find("cap"); it != s.end()) {
      if (*it == "round") shape.roundCaps = true;
      else if (*it == "butt") shape.roundCaps = false;
      else rd.Fail(f("cap"), "expected \"round\" or \"butt\"");
    }
  } else if (k == "circle") {
    rd.OnlyKeys(s, path, {DF_COMMON_KEYS, "c", "r"});
    shape.kind = ShapeKind::Circle;
    shape.centre = rd.Point(rd.Member(s, path, "c"), f("c"));
    float r = rd.Positive(rd.Member(s, path, "r"), f("r"));
    shape.radii = {r, r};
  } else if (k == "ellipse") {
    rd.OnlyKeys(s, path, {DF_COMMON_KEYS, "c", "rx", "ry"});
    shape.kind = ShapeKind::Ellipse;
    shape.centre = rd.Point(rd.Member(s, path, "c"), f("c"));
    shape.radii = {rd.Positive(rd.Member(s, path, "rx"), f("rx")),
                   rd.Positive(rd.Member(s, path, "ry"), f("ry"))};
  } else if (k == "rect") {
    rd.OnlyKeys(s, path, {DF_COMMON_KEYS, "x", "y", "w", "h", "r"});
    shape.kind = ShapeKind::Rect;
    shape.corner = {rd.Number(rd.Member(s, path, "x"), f("x")),
                    rd.Number(rd.Member(s, path, "y"), f("y"))};
    shape.size = {rd.Positive(rd.Member(s, path, "w"), f("w")),
                  rd.Positive(rd.Member(s, path, "h"), f("h"))};
    if (auto it = s.find("r"); it != s.end()) shape.cornerRadius = rd.NonNegative(*it, f("r"));
  } else {
    rd.Fail(path + ".kind", "unknown kind \"" + k + "\" (poly, line, circle, ellipse, rect)");
  }
#undef DF_COMMON_KEYS

  if (auto it = s.find("fill"); it != s.end()) shape.fill = rd.Colour(*it, f("fill"));
  if (auto it = s.find("grad"); it != s.end()) {
    const std::string g = f("grad");
    if (!it->is_object()) rd.Fail(g, "expected {from, to, p0, p1}");
    rd.OnlyKeys(*it, g, {"from", "to", "p0", "p1"});
    PictureGradient grad;
    grad.from = rd.Colour(rd.Member(*it, g, "from"), g + ".from");
    grad.to = rd.Colour(rd.Member(*it, g, "to"), g + ".to");
    grad.p0 = rd.Point(rd.Member(*it, g, "p0"), g + ".p0");
    grad.p1 = rd.Point(rd.Member(*it, g, "p1"), g + ".p1");
    if ((grad.p1 - grad.p0).Length() < 1e-4f) rd.Fail(g, "p0 and p1 must differ");
    if (shape.fill) rd.Fail(g, "use either fill or grad, not both");
    shape.grad = grad;
  }
  if (auto it = s.find("stroke"); it != s.end()) {
    shape.stroke = rd.Colour(*it, f("stroke"));
    shape.strokeWidth = rd.Positive(rd.Member(s, path, "sw"), f("sw"));
  } else if (s.contains("sw")) {
    rd.Fail(f("sw"), "given without stroke");
  }
  if (!shape.fill && !shape.grad && !shape.stroke) rd.Fail(path, "paints nothing: give fill, grad or stroke");
  if (auto it = s.find("mirror"); it != s.end()) shape.mirror = rd.Bool(*it, f("mirror"));
  if (auto it = s.find("rot"); it != s.end()) shape.rot = rd.Number(*it, f("rot"));
  if (auto it = s.find("tx"); it != s.end()) shape.shift.x = rd.Number(*it, f("tx"));
  if (auto it = s.find("ty"); it != s.end()) shape.shift.y = rd.Number(*it, f("ty"));
  return shape;
}

// A path as fs::path::generic_string() gives it on this system: each run of
// separators made one, without splitting the path into a part per component.
std::string GenericForm(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (const char c : path)
    if (c != '/' || out.empty() || out.back() != '/') out += c;
  return out;
}

// The whole file, in as few system calls as it takes; throws ContentError
// naming `file` when it cannot be opened or read.
void ReadText(const std::string& path, const std::string& file, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ContentError(file, "", "cannot open");
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) text.reserve(static_cast<size_t>(st.st_size));
  char buf[16384];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      if (n < 0) throw ContentError(file, "", "cannot read");
      return;
    }
    text.append(buf, static_cast<size_t>(n));
  }
}

// Every *.json regular file below `dir`, as fs::recursive_directory_iterator
// and directory_entry::is_regular_file list them (links to files followed,
// links to folders not entered, links that lead nowhere skipped), in a
// third of the time: the entries' types come from readdir and only links
// and unknown types cost a stat. 0, or the errno that stopped the listing.
int ListJsonFiles(const std::string& dir, std::vector<std::string>& out) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return errno;
  const std::string prefix = dir.ends_with('/') ? dir : dir + "/";
  int err = 0;
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(d);
    if (!e) {
      err = errno;
      break;
    }
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    std::string path = prefix + e->d_name;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0) {
        err = errno;
        break;
      }
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      if ((err = ListJsonFiles(path, out))) break;
      continue;
    }
    bool regular = type == DT_REG;
    if (type == DT_LNK) {
      struct stat st {};
      regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);  // a link to nothing is no file
    }
    const size_t dot = name.rfind('.');
    if (regular && dot != std::string_view::npos && dot > 0 && name.substr(dot) == ".json") out.push_back(std::move(path));
  }
  ::closedir(d);
  return err;
}

}  // namespace

Picture ParsePicture(const nlohmann::json& doc, const std::string& fileForErrors) {
  Reader rd(fileForErrors);
  if (!doc.is_object()) rd.Fail("", "expected a JSON object");
  rd.OnlyKeys(doc, "", {"w", "h", "ppu", "pivot", "shapes"});
  Picture pic;
  pic.name = std::filesystem::path(fileForErrors).stem().string();
  pic.w = rd.Positive(rd.Member(doc, "", "w"), "w");
  pic.h = rd.Positive(rd.Member(doc, "", "h"), "h");
  if (pic.w > 4096 || pic.h > 4096) rd.Fail(pic.w > 4096 ? "w" : "h", "larger than 4096");
  if (auto it = doc.find("ppu"); it != doc.end()) pic.ppu = rd.Positive(*it, "ppu");
  if (auto it = doc.find("pivot"); it != doc.end()) pic.pivot = rd.Point(*it, "pivot");
  const json& shapes = rd.Member(doc, "", "shapes");
  if (!shapes.is_array()) rd.Fail("shapes", "expected a list");
  pic.shapes.reserve(shapes.size());
  for (size_t i = 0; i < shapes.size(); ++i)
    pic.shapes.push_back(ReadShape(rd, shapes[i], "shapes[" + std::to_string(i) + "]"));
  return pic;
}

// One folder's files, read by whichever threads come: the reader that begins
// it lists them, and from then on every thread that helps takes the next
// unread file until none is left. The faults stay with their files, so the
// first bad file of the listing is the one named, whoever read it.
struct PictureLibrary::FolderRead {
  FolderRead(std::string folder, bool keepShapes, const MediaCache* media)
      : dir(std::move(folder)), shapes(keepShapes) {
    if (media) cache.emplace(*media);
  }

  // What ReadDirectory returns; throws as it does.
  std::vector<Picture> Run() {
    List();
    // As many hands as a parallel loop over the files would get; each takes files until none is left.
    ForEachParallel(files.size(), [this](size_t) { Help(); });
    jobs.WaitAll();
    std::vector<Picture> loaded = Finish();
    // What the files left is freed here, not where the pictures are wanted.
    files = {};
    generic = {};
    seen.reset();
    parsed = {};
    names = {};
    hashes = {};
    return loaded;
  }

  // Reads files of the folder until none is left unread; does nothing
  // before the files are listed (or when listing them failed).
  void Help() {
    jobs.Help([this](size_t i) { ReadOne(i); });
  }

  const std::string dir;

 private:
  void List() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw ContentError(dir, "", "no such folder");

    std::vector<std::string> found;
    if (const int err = ListJsonFiles(dir, found))
      throw ContentError(dir, "", "cannot list folder: " + std::system_category().message(err));
    // Stable error order whatever the file system says: the order of the paths,
    // component by component. Comparing paths splits them on every call; their
    // text with each separator made the smallest character sorts the same.
    std::vector<std::pair<std::string, size_t>> keys(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
      keys[i] = {GenericForm(found[i]), i};
      std::replace(keys[i].first.begin(), keys[i].first.end(), '/', '\0');
    }
    std::sort(keys.begin(), keys.end());
    files.resize(found.size());
    generic.resize(found.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      files[i] = std::move(found[keys[i].second]);
      generic[i] = std::move(keys[i].first);
      std::replace(generic[i].begin(), generic[i].end(), '\0', '/');
    }

    // Nothing is added before every file has parsed, so a bad file leaves the
    // library as it was.
    if (cache) seen.emplace(*cache, dir, shapes);
    parsed.resize(files.size());
    names.resize(seen ? files.size() : 0);
    hashes.resize(names.size());
    jobs.Open(files.size());
  }

  void ReadOne(size_t i) {
    const std::string& file = generic[i];
    // Whole file first: the parsers read a string several times faster than a stream.
    std::string text;
    ReadText(files[i], file, text);
    Picture& pic = parsed[i];
    if (seen) {
      hashes[i] = PictureReadCache::HashOf(text);
      names[i] = file;
      if (seen->Find(file, hashes[i], pic)) return;
    }
    if (!ReadPictureQuick(text, file, pic, shapes)) {
      nlohmann::json doc;
      try {
        doc = nlohmann::json::parse(text);
      } catch (const nlohmann::json::parse_error& e) {
        throw ContentError(file, "", std::string("not valid JSON: ") + e.what());
      }
      pic = ParsePicture(doc, file);
      if (!shapes) {
        pic.shapes = {};
        pic.outlineOnly = true;
      }
    }
  }

  std::vector<Picture> Finish() {
    std::unordered_map<std::string_view, size_t> seenIn;  // name -> file index
    seenIn.reserve(files.size());
    std::vector<Picture> loaded;
    loaded.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
      if (jobs.faults()[i]) std::rethrow_exception(jobs.faults()[i]);
      const Picture& pic = parsed[i];
      auto [where, fresh] = seenIn.emplace(pic.name, i);
      if (!fresh)
        throw ContentError(generic[i], "", "picture name \"" + pic.name + "\" also used by " + generic[where->second]);
    }
    // Moved only once every name is checked: the names seen point into them.
    for (Picture& pic : parsed) loaded.push_back(std::move(pic));
    // A cache that cannot be written costs the next start its parsing, nothing more.
    if (seen) seen->Keep(names, hashes, loaded);
    return loaded;
  }

  const bool shapes;
  std::optional<MediaCache> cache;
  std::vector<std::string> files;    // as listed, to be opened
  std::vector<std::string> generic;  // the same in generic form, to be named
  std::optional<PictureReadCache> seen;
  std::vector<Picture> parsed;
  std::vector<std::string> names;
  std::vector<PictureReadCache::Hash> hashes;
  SharedJobs jobs;  // a job a file, opened once they are listed
};

void PictureLibrary::Prefetch(const std::string& dir, bool shapes, const MediaCache* cache) {
  auto read = std::make_shared<FolderRead>(dir, shapes, cache);
  // The map is made on the worker too: the caller only takes it.
  prefetch_.Start(dir, [read] { return Collect(read->Run()); });
  reading_ = std::move(read);
}

void PictureLibrary::LoadDirectory(const std::string& dir) {
  // A prefetch still reading the folder is helped rather than waited for.
  if (reading_ && reading_->dir == dir) reading_->Help();
  Loaded loaded = prefetch_.Take(dir, [&] { return Collect(ReadDirectory(dir)); });
  reading_.reset();
  if (pictures_.empty()) {
    pictures_ = std::move(loaded.pictures);
    index_ = std::move(loaded.index);
    return;
  }
  for (auto& [name, pic] : loaded.pictures) Add(std::move(pic));
}

void PictureLibrary::Insert(Map& pictures, Index& index, Picture picture) {
  std::string key = picture.name;
  const auto it = pictures.insert_or_assign(std::move(key), std::move(picture)).first;
  index[it->first] = &it->second;
}

PictureLibrary::Loaded PictureLibrary::Collect(std::vector<Picture> pictures) {
  Loaded out;
  out.index.reserve(pictures.size());
  for (Picture& pic : pictures) Insert(out.pictures, out.index, std::move(pic));
  return out;
}

std::vector<Picture> PictureLibrary::ReadDirectory(const std::string& dir, bool shapes, const MediaCache* cache) {
  return FolderRead(dir, shapes, cache).Run();
}

void PictureLibrary::Add(Picture picture) { Insert(pictures_, index_, std::move(picture)); }

const Picture* PictureLibrary::Find(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : it->second;
}

std::vector<std::string> PictureLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(pictures_.size());
  for (const auto& [name, pic] : pictures_) names.push_back(name);
  return names;
}

}  // namespace df

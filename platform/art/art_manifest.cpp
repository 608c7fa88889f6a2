// Reads the art manifest's JSON into entries and fills SVG templates from their params.
#include "platform/art/art_manifest.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace art {
namespace {

using nlohmann::json;

// Turns manifest JSON into checked entries and fills the placeholders of SVG templates.
// ParseArtManifest takes the includes first, then runs the Read functions over each sprite that is
// an object; they write into one ArtEntry and share one Problems list, and the entry is kept only
// if that list stays empty. Malformed input is reported as text, in the manifest's errors or as an
// ArtTemplateError. FillArtTemplate works apart from the parsing and takes its values as a plain
// map.
constexpr std::string_view kKnownFields[] = {"name", "file", "size", "store", "params"};

// A bad value as an error message quotes it: scalars in full, arrays and objects by their kind
// only, as printing a deeply nested value recurses once per level and could exhaust the stack.
std::string Quoted(const json& value) {
  return value.is_structured() ? std::string(value.type_name()) : value.dump();
}

// Index 3 with the name "ant" gives sprites[3] "ant"; without a name only the index is left,
// counted from 0.
std::string Label(std::size_t index, const std::string& name) {
  std::string label = "sprites[" + std::to_string(index) + "]";
  if (!name.empty())
    label += " \"" + name + "\"";
  return label;
}

// Collects every problem of one entry so its single error line tells the whole story.
struct Problems {
  std::vector<std::string> list;
  void Add(std::string text) { list.push_back(std::move(text)); }
  bool empty() const { return list.empty(); }
  std::string Joined() const {
    std::string out;
    for (const auto& p : list)
      out += (out.empty() ? "" : "; ") + p;
    return out;
  }
};

void ReadName(const json& entry, ArtEntry& out, Problems& problems) {
  auto it = entry.find("name");
  if (it == entry.end()) {
    problems.Add("missing \"name\"");
  } else if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    problems.Add("\"name\" must be a non-empty string");
  } else {
    out.name = it->get<std::string>();
  }
}

void ReadFile(const json& entry, ArtEntry& out, Problems& problems) {
  auto it = entry.find("file");
  if (it == entry.end()) {
    problems.Add("missing \"file\"");
  } else if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    problems.Add("\"file\" must be a non-empty string");
  } else {
    out.file = std::filesystem::path(it->get<std::string>());
    // The path is already stored at this point, but a reported problem keeps the whole entry out
    // of the manifest.
    if (!IsPathInsideFolder(out.file)) {
      problems.Add("\"file\" " + it->get<std::string>() + " leaves the art folder");
    }
  }
}

void ReadSize(const json& entry, ArtEntry& out, Problems& problems) {
  auto it = entry.find("size");
  if (it == entry.end()) {
    problems.Add("missing \"size\"");
    return;
  }
  const bool pair =
      it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number();
  if (pair) {
    const double w = (*it)[0].get<double>();
    const double h = (*it)[1].get<double>();
    // Checked before the conversion to float, which must neither overflow nor round to 0.
    auto fine = [](double v) {
      // The last test refuses values such as 1e-50, which is above 0 as a double but becomes 0 as
      // a float.
      return std::isfinite(v) && v > 0 && v <= kMaxNativeSide && static_cast<float>(v) > 0;
    };
    if (fine(w) && fine(h)) {
      out.nativeSize = {static_cast<float>(w), static_cast<float>(h)};
      return;
    }
  }
  // Reached both by a wrong shape and by a side out of range; only a missing field has its own
  // message.
  problems.Add("\"size\" must be [width, height] in canvas units, each above 0 and at most " +
               std::to_string(static_cast<int>(kMaxNativeSide)));
}

void ReadStore(const json& entry, ArtEntry& out, Problems& problems) {
  auto it = entry.find("store");
  if (it == entry.end()) {
    problems.Add("missing \"store\"");
  } else if (it->is_string() && *it == "ants") {
    out.store = ArtStore::kAnts;
  } else if (it->is_string() && *it == "loose") {
    out.store = ArtStore::kLoose;
  } else {
    problems.Add("\"store\" must be \"ants\" or \"loose\", not " + Quoted(*it));
  }
}

// The field may be absent. A bad value does not end the loop, so each one is named in the entry's
// error line.
void ReadParams(const json& entry, ArtEntry& out, Problems& problems) {
  auto it = entry.find("params");
  if (it == entry.end())
    return;
  if (!it->is_object()) {
    problems.Add("\"params\" must be an object of strings");
    return;
  }
  for (const auto& [key, value] : it->items()) {
    if (value.is_string()) {
      out.params[key] = value.get<std::string>();
    } else {
      problems.Add("params \"" + key + "\" must be a string, not " + Quoted(value));
    }
  }
}

void AppendEscaped(std::string& out, std::string_view value) {
  // Each character of the value is looked at once, so the ampersand that starts an added entity is
  // not escaped again.
  for (char c : value) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
}

// Strips spaces and tabs only, and gives an empty view when nothing else is there.
std::string_view Trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// A ".." part is refused wherever it stands, even in "a/../b", which would end up inside. Only
// whole parts count, so "a..b" passes. The path is judged by its text alone; the disk is not
// consulted.
bool IsPathInsideFolder(const std::filesystem::path& path) {
  if (path.empty() || path.has_root_path())
    return false;
  for (const auto& part : path) {
    if (part == "..")
      return false;
  }
  return true;
}

ArtManifest ParseArtManifest(std::string_view json_text) {
  ArtManifest manifest;
  // With exceptions off, a syntax error comes back as a discarded value, which is tested next.
  const json root = json::parse(json_text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    manifest.errors.push_back("manifest is not valid JSON");
    return manifest;
  }
  if (root.is_object()) {
    // The items are read in place: a copy of the value would recurse once per nesting level.
    if (auto include = root.find("include"); include != root.end() && !include->is_array()) {
      manifest.errors.push_back("\"include\" must be an array");
    } else if (include != root.end()) {
      for (const json& item : *include) {
        // The type test must come first, as get would throw on an item that is no string. A bad
        // include costs only itself; the loop goes on with the rest.
        if (!item.is_string() || !IsPathInsideFolder(item.get<std::string>())) {
          manifest.errors.push_back("include " + Quoted(item) +
                                    ": must be a relative path inside the art folder");
          continue;
        }
        manifest.includes.emplace_back(item.get<std::string>());
      }
    }
  }
  auto sprites = root.is_object() ? root.find("sprites") : root.end();
  // "sprites" may be missing only when at least one include was accepted, which is why the
  // includes are read before this test.
  if (!root.is_object() || (sprites == root.end() && manifest.includes.empty()) ||
      (sprites != root.end() && !sprites->is_array())) {
    manifest.errors.push_back("manifest must be an object with a \"sprites\" array");
    return manifest;
  }
  if (sprites == root.end())
    return manifest;

  // Names only need to be unique within a store: the game asks each store separately.
  std::map<std::pair<ArtStore, std::string>, std::size_t> first_use;
  for (std::size_t i = 0; i < sprites->size(); ++i) {
    const json& item = (*sprites)[i];
    if (!item.is_object()) {
      manifest.errors.push_back(Label(i, "") + ": must be an object");
      continue;
    }
    ArtEntry entry;
    Problems problems;
    ReadName(item, entry, problems);
    ReadFile(item, entry, problems);
    ReadSize(item, entry, problems);
    ReadStore(item, entry, problems);
    ReadParams(item, entry, problems);
    // Catches misspelt names: a "parms" would otherwise go unnoticed, because "params" is
    // optional.
    for (const auto& [key, value] : item.items()) {
      if (std::find(std::begin(kKnownFields), std::end(kKnownFields), key) ==
          std::end(kKnownFields)) {
        problems.Add("unknown field \"" + key + "\"");
      }
    }
    if (problems.empty()) {
      // Only entries without problems claim their name, so a rejected one does not block a later
      // good one. For duplicates the first stays, and each later one is reported with the first
      // one's index.
      auto [it, fresh] = first_use.try_emplace({entry.store, entry.name}, i);
      if (!fresh) {
        problems.Add("name already used by sprites[" + std::to_string(it->second) +
                     "] in the same store");
      }
    }
    if (!problems.empty()) {
      // The name is empty here unless ReadName accepted it, and then the label shows the index
      // alone.
      manifest.errors.push_back(Label(i, entry.name) + ": " + problems.Joined());
      continue;
    }
    manifest.entries.push_back(std::move(entry));
  }
  return manifest;
}

// Copies the text between placeholders and puts the escaped values in their place. In "a{{ k }}b"
// the opening is at 1 and the closing at 6, so the key is " k ", trimmed to "k", and the search
// goes on at 8 with "b".
std::variant<std::string, ArtTemplateError> FillArtTemplate(
    std::string_view svg_template, const std::map<std::string, std::string>& params) {
  std::string out;
  out.reserve(svg_template.size());
  std::set<std::string> missing;
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = svg_template.find("{{", pos);
    if (open == std::string_view::npos)
      break;
    const std::size_t close = svg_template.find("}}", open + 2);
    if (close == std::string_view::npos) {
      return ArtTemplateError{"placeholder opened with {{ at byte " + std::to_string(open) +
                              " is never closed"};
    }
    out.append(svg_template.substr(pos, open - pos));
    const std::string key(Trim(svg_template.substr(open + 2, close - open - 2)));
    auto it = params.find(key);
    if (it == params.end()) {
      // The scan continues so that one message can name all missing keys, each once and in sorted
      // order. A placeholder left open further on returns its own error instead.
      missing.insert(key);
    } else {
      AppendEscaped(out, it->second);
    }
    // The position moves through the template, not the output, so braces inside a filled value are
    // not taken as placeholders.
    pos = close + 2;
  }
  if (!missing.empty()) {
    std::string message = "no value for";
    for (const auto& key : missing)
      message += " {{" + key + "}}";
    return ArtTemplateError{message};
  }
  out.append(svg_template.substr(pos));
  return out;
}

}  // namespace art

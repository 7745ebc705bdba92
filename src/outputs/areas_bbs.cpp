#include "outputs/areas_bbs.h"

#include "areas/area_classes.h"
#include "platform/free_memory.h"
#include "platform/fresh_output.h"
#include "platform/text.h"

namespace varno {

namespace {

constexpr std::size_t kTagColumn = 25;    // width of the prefixed path
constexpr std::size_t kNodesColumn = 40;  // width of the line up to the tag's end
constexpr std::size_t kTosserOrigin = 61;  // the longest origin the tosser reads whole

// Blanks up to `width`; a longer text is left to grow, never cut.
void padTo(std::string& text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
}

}  // namespace

std::string areasBbsLine(const AreaRecord& area) {
  std::string line;
  if (area.has(AreaFlags::PassThru)) line += '#';
  if (area.has(AreaFlags::SquishFormat)) line += '$';
  line += area.path();
  padTo(line, kTagColumn);
  line += ' ';
  line += area.tag();
  padTo(line, kNodesColumn);
  line += ' ';
  line += area.nodeList();
  return line;
}

namespace {

// A line holds the path, the tag and the node list.
constexpr std::uint16_t kLineTexts = StoredTexts::Path | StoredTexts::Tag | StoredTexts::NodeList;

// Writes the line of each echo area visited and counts them.
struct EchoAreaLines {
  const LineSink& out;
  ProgressMeter& meter;
  std::int32_t written = 0;
  std::int32_t visited = 0;

  void visit(const AreaRecord& area) {
    if (isAreasBbsArea(area)) {
      out(areasBbsLine(area));
      ++written;
    }
    if (visited++ % 5 == 0) meter.tick("  Memory ", freeMemoryK(), "K  Area ", visited, true);
  }
};

class AreasBbsOutput : public AreaOutput {
 public:
  AreasBbsOutput(Console& console, RunOutputs& outputs) : outputs_(outputs), lines_{sink_, console.meter()} {}

  bool start(Console& console, const std::string& fileName, std::string_view sysopName, std::string_view origin) {
    if (!file_.start(console, outputs_, fileName)) return false;
    file_.file().writeLine(std::string(origin) + "!" + std::string(sysopName));
    return true;
  }
  std::uint16_t texts() const override { return kLineTexts; }
  void visit(const AreaRecord& area) override { lines_.visit(area); }
  bool end(Console& console) override { return file_.end(console, outputs_, lines_.written); }

 private:
  RunOutputs& outputs_;
  FreshOutput file_;
  const LineSink sink_ = [this](std::string_view line) { file_.file().writeLine(line); };
  EchoAreaLines lines_;
};

}  // namespace

std::int32_t writeEchoAreaLines(AreaStore& store, const LineSink& out, ProgressMeter& meter) {
  EchoAreaLines lines{out, meter};
  store.forEachReading(kLineTexts, [&lines](const AreaRecord& area) { lines.visit(area); });
  return lines.written;
}

std::unique_ptr<AreaOutput> startAreasBbs(Console& console, RunOutputs& outputs, const std::string& fileName,
                                          std::string_view sysopName, std::string_view origin) {
  // The tosser cuts its origin line at a ";" and after 61 characters.
  const auto warn = [&](const std::string& problem) {
    console.errLine("WARNING: " + toUpperAscii(fileName) + ": the origin " + problem);
  };
  if (origin.find(';') != std::string_view::npos) warn("holds \";\", where the tosser cuts it.");
  if (origin.size() > kTosserOrigin) {
    warn("is " + std::to_string(origin.size()) + " characters long; the tosser keeps " +
         std::to_string(kTosserOrigin) + ".");
  }
  auto output = std::make_unique<AreasBbsOutput>(console, outputs);
  if (!output->start(console, fileName, sysopName, origin)) return nullptr;
  return output;
}

bool writeAreasBbs(Console& console, RunOutputs& outputs, AreaStore& store, const std::string& fileName, std::string_view sysopName,
                   std::string_view origin) {
  const std::unique_ptr<AreaOutput> output = startAreasBbs(console, outputs, fileName, sysopName, origin);
  if (!output) return false;
  AreaOutput* const walking[] = {output.get()};
  walkForOutputs(store, walking);
  return output->end(console);
}

}  // namespace varno

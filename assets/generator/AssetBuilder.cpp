// Writes every asset of the manifest into the resource folders.
#include "AssetBuilder.h"

#include <cairo.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <stdexcept>

#include "BitmapFontWriter.h"
#include "FontLibrary.h"
#include "Mp3Encoder.h"
#include "PictureRenderer.h"
#include "PlistWriter.h"
#include "SheetPacker.h"
#include "SoundSynth.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// Creates the output folders, then runs one asynchronous job per sheet, one per single picture and
// one for all sounds, while the calling thread writes the fonts. Each step returns the paths it
// wrote, relative to the output folder. Once every job has finished without error, the merged
// paths are compared with the list from the previous run, files that are no longer produced are
// deleted, and the new list is saved. A failure skips that last step, so the old list and its
// files stay for the next run.
constexpr int kSheetMaxWidth = 2048;
constexpr int kSheetPadding = 2;

void writeText(const std::string& path, const std::string& text) {
    // Binary mode keeps "\n" as it is on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

} // namespace

AssetBuilder::AssetBuilder(const Manifest& manifest, std::string outDir, std::string lame)
    : _manifest(manifest), _outDir(std::move(outDir)), _lame(std::move(lame)) {}

void AssetBuilder::build() {
    for (const std::string& folder :
         {_manifest.folders.pictures, _manifest.folders.sounds, _manifest.folders.fonts})
        fs::create_directories(fs::path(_outDir) / folder);

    // Faces are loaded before the jobs start: the font library is only read from then on.
    for (const BitmapFont& b : _manifest.bitmapFonts) FontLibrary::faceForFile(b.file);
    // Sheets and pictures are drawn in parallel: each job owns its surfaces and files.
    std::vector<std::future<std::vector<std::string>>> jobs;
    // The jobs hold references to manifest entries, so the manifest must stay alive and unchanged
    // until they finish. If buildFonts throws, the futures' destructors still wait for the running
    // jobs.
    for (const Sheet& sheet : _manifest.sheets)
        jobs.push_back(std::async(std::launch::async, [this, &sheet] { return buildSheet(sheet); }));
    for (const PictureEntry& picture : _manifest.pictures)
        jobs.push_back(std::async(std::launch::async, [this, &picture] { return buildPicture(picture); }));
    jobs.push_back(std::async(std::launch::async, [this] { return buildSounds(); }));

    std::vector<std::string> written = buildFonts();
    std::string firstError;
    // Every future is collected even after a failure. The error kept is the first in job order,
    // sheets before pictures before sounds, not the first in time.
    for (auto& job : jobs) {
        try {
            std::vector<std::string> files = job.get();
            written.insert(written.end(), files.begin(), files.end());
        } catch (const std::exception& e) {
            if (firstError.empty()) firstError = e.what();
        }
    }
    if (!firstError.empty()) throw std::runtime_error(firstError);
    replaceFileList(written);
}

std::vector<std::string> AssetBuilder::buildSheet(const Sheet& sheet) const {
    std::vector<FrameSize> sizes;
    for (const PictureEntry& f : sheet.frames) sizes.push_back({f.spec.width, f.spec.height});
    // Rectangles are matched to frames by index, so sizes must be filled in frame order.
    PackedSheet packed = packShelves(sizes, kSheetMaxWidth, kSheetPadding);

    Surface texture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width, packed.height));
    cairo_t* cr = cairo_create(texture.get());
    std::vector<SheetFrame> frames;
    std::vector<std::string> written;
    const std::string folder = _manifest.folders.pictures + "/";
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const PictureEntry& entry = sheet.frames[i];
        const PackedRect& r = packed.rects[i];
        Surface picture = renderPicture(entry.spec);
        // The offset places the picture's top left corner at the packed position, and the
        // rectangle limits the copy to that frame.
        cairo_set_source_surface(cr, picture.get(), r.x, r.y);
        cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_fill(cr);
        frames.push_back({entry.name, r.x, r.y, r.width, r.height});
        // Such a frame is saved as its own file too, besides its place in the sheet.
        if (entry.alsoFile) {
            writePng(picture.get(), _outDir + "/" + folder + entry.name);
            written.push_back(folder + entry.name);
        }
    }
    cairo_destroy(cr);
    const std::string textureName = sheet.name + ".png";
    writePng(texture.get(), _outDir + "/" + folder + textureName);
    writeText(_outDir + "/" + folder + sheet.name + ".plist",
              sheetPlist(frames, textureName, packed.width, packed.height));
    written.push_back(folder + textureName);
    written.push_back(folder + sheet.name + ".plist");
    return written;
}

std::vector<std::string> AssetBuilder::buildPicture(const PictureEntry& entry) const {
    // A ".jpg" name gets PNG data as well: the engine decodes pictures by their content.
    const std::string relative = _manifest.folders.pictures + "/" + entry.name;
    Surface picture = renderPicture(entry.spec);
    writePng(picture.get(), _outDir + "/" + relative);
    return {relative};
}

std::vector<std::string> AssetBuilder::buildFonts() const {
    std::vector<std::string> written;
    const std::string folder = _manifest.folders.fonts;
    std::vector<std::pair<std::string, std::string>> map;
    for (const FontMapping& f : _manifest.truetype) {
        fs::path target = fs::path(FontLibrary::fontDir()) / f.file;
        if (!fs::is_regular_file(target))
            throw std::runtime_error("font file " + target.string() + " is missing");
        // The map stores absolute paths, so looking up a font does not depend on the working
        // directory.
        map.emplace_back(f.name, fs::absolute(target).lexically_normal().string());
    }
    writeText(_outDir + "/" + folder + "/fontmap.plist", stringDictionaryPlist(map));
    written.push_back(folder + "/fontmap.plist");
    for (const BitmapFont& b : _manifest.bitmapFonts) {
        writeBitmapFont(b, _outDir + "/" + folder);
        written.push_back(folder + "/" + b.name);
        written.push_back(folder + "/" + b.page);
    }
    return written;
}

std::vector<std::string> AssetBuilder::buildSounds() const {
    std::vector<std::string> written;
    const std::string folder = _manifest.folders.sounds + "/";
    for (const Sound& s : _manifest.sounds) {
        const std::string target = _outDir + "/" + folder + s.name;
        PcmSound pcm = synthesize(s.synth);
        if (s.name.ends_with(".mp3")) {
            // The encoder reads from a temporary WAV beside the target; for "jump.mp3" it is
            // ".jump.mp3.wav". It is removed on success and on an encoding failure, and never
            // enters the returned list.
            const std::string wav = _outDir + "/" + folder + "." + s.name + ".wav";
            writeWav(wav, pcm);
            try {
                encodeMp3(_lame, wav, target);
            } catch (...) {
                fs::remove(wav);
                throw;
            }
            fs::remove(wav);
        } else {
            writeWav(target, pcm);
        }
        written.push_back(folder + s.name);
    }
    return written;
}

void AssetBuilder::replaceFileList(const std::vector<std::string>& written) const {
    const fs::path listPath = fs::path(_outDir) / kListFile;
    // The set drops duplicates and sorts, so the same assets give the same list whatever order
    // they were built in.
    std::set<std::string> now(written.begin(), written.end());
    std::ifstream previous(listPath);
    // If the old list held a.png and b.png and this run wrote only a.png, b.png is deleted. On a
    // first run there is no list and the loop ends at once; a listed file that is already gone is
    // no error for fs::remove. Entries containing ".." are skipped.
    for (std::string line; std::getline(previous, line);) {
        // Only names this generator wrote before are ever removed.
        if (!line.empty() && !now.count(line) && line.find("..") == std::string::npos)
            fs::remove(fs::path(_outDir) / line);
    }
    // The list is closed before the same path is opened for writing.
    previous.close();
    std::string text;
    for (const std::string& f : now) text += f + "\n";
    writeText(listPath.string(), text);
}

} // namespace assetgen

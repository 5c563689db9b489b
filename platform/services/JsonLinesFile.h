#pragma once
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Qor::Platform::Services {

// An append-only log of one JSON value a line ("events.jsonl"), kept below a size by rotation:
// a line that would take the file past the limit first makes the file the previous file
// ("events.1.jsonl", replacing an older one) and starts a new one, so at most two files are
// kept.
//
// Each line goes to the operating system with one write as soon as it is appended, so a crash
// of the game loses nothing appended before it; a crash of the machine may cut the last line
// short. A file whose last line was cut short gets a line break before the next line, and
// ReadLines skips what does not read as JSON, so a torn line never spoils the lines after it.
//
// Errors: IOException "Could not write file '<path>': <system text>" when the file cannot be
// opened, written or rotated (the line is not written then). Thread-safe.
class JsonLinesFile {
public:
    static constexpr std::uintmax_t DefaultRotationBytes = 1024 * 1024;

    // `file` is used as given; its folder must exist when the first line is appended.
    explicit JsonLinesFile(std::filesystem::path file,
                           std::uintmax_t rotationBytes = DefaultRotationBytes);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Appends one line. ArgumentException "A JSON line must not hold a line break" (parameter
    // "line") for a text with "\n" or "\r", and "A JSON line must not be longer than the
    // rotation size" for one of more than the rotation size less one byte.
    void Append(std::string_view line);

    const std::filesystem::path& File() const noexcept { return file; }
    // The previous file: the name with ".1" before its extension ("events.1.jsonl").
    const std::filesystem::path& PreviousFile() const noexcept { return previousFile; }
    std::uintmax_t RotationBytes() const noexcept { return rotationBytes; }

    // The lines of `file` that read as JSON, in order; nothing when there is no file. Lines cut
    // short or otherwise damaged are skipped. The file's own IOException when it cannot be read.
    static std::vector<std::string> ReadLines(const std::filesystem::path& file);
    // The previous file's lines, then the current file's.
    std::vector<std::string> ReadAllLines() const;

private:
    void OpenLocked();
    void CloseLocked() noexcept;
    void WriteLocked(std::string_view bytes);
    [[noreturn]] void Fail(int error) const;

    std::filesystem::path file;
    std::filesystem::path previousFile;
    std::uintmax_t rotationBytes;
    mutable std::mutex mutex;
    int descriptor = -1;
    std::uintmax_t size = 0;
};

}  // namespace Qor::Platform::Services

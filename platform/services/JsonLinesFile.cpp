/*
 * Appends JSON lines to a size-limited log through a POSIX descriptor that the first Append opens
 * and later ones reuse. Append checks the line, then takes the mutex and opens, rotates and writes
 * through the helpers ending in Locked, which share the descriptor and the byte count. Reading
 * goes by path through Files instead and uses neither of them.
 */
#include "platform/services/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Exceptions.h"
#include "platform/services/Files.h"

namespace Qor::Platform::Services {

namespace {

std::filesystem::path PreviousOf(const std::filesystem::path& file) {
    std::filesystem::path previous = file;
    previous.replace_filename(file.stem().string() + ".1" + file.extension().string());
    return previous;
}

}  // namespace

// Reads this->file because the parameter has been moved from by then, which relies on file being
// declared before previousFile. The smallest limit, 2, leaves room for a one-character value such
// as 1 and its line break.
JsonLinesFile::JsonLinesFile(std::filesystem::path file, std::uintmax_t rotationBytes)
    : file(std::move(file)), previousFile(PreviousOf(this->file)), rotationBytes(rotationBytes) {
    if (rotationBytes < 2)
        throw ArgumentOutOfRangeException("rotationBytes", "The rotation size must be at least 2.");
}

JsonLinesFile::~JsonLinesFile() { CloseLocked(); }

void JsonLinesFile::Append(std::string_view line) {
    if (line.find_first_of("\r\n") != std::string_view::npos)
        throw ArgumentException("A JSON line must not hold a line break", "line");
    if (line.size() + 1 > rotationBytes)
        throw ArgumentException("A JSON line must not be longer than the rotation size", "line");
    std::lock_guard lock(mutex);
    if (descriptor < 0) OpenLocked();
    // The line break counts: with a limit of 10 and 6 bytes in the file, a line of 3 still fits (6
    // + 3 + 1 = 10) and a line of 4 rotates. An empty file is not rotated, as that would replace
    // the previous file with nothing.
    if (size > 0 && size + line.size() + 1 > rotationBytes) {
        CloseLocked();
        std::error_code error;
        std::filesystem::rename(file, previousFile, error);
        if (error) Fail(error.value());
        OpenLocked();
    }
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line);
    bytes.push_back('\n');
    WriteLocked(bytes);
}

void JsonLinesFile::OpenLocked() {
    // Read access is for the pread below; O_APPEND puts each write at the file's current end.
    const int opened = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (opened < 0) Fail(errno);
    struct stat status {};
    if (::fstat(opened, &status) != 0) {
        // Kept before close, which may change errno.
        const int error = errno;
        ::close(opened);
        Fail(error);
    }
    descriptor = opened;
    size = static_cast<std::uintmax_t>(status.st_size);
    if (size == 0) return;
    // A line cut short by a crash of the machine: end it, so the next line starts clean.
    char last = '\n';
    if (::pread(descriptor, &last, 1, status.st_size - 1) == 1 && last != '\n') WriteLocked("\n");
}

void JsonLinesFile::CloseLocked() noexcept {
    if (descriptor >= 0) ::close(descriptor);
    descriptor = -1;
    size = 0;
}

void JsonLinesFile::WriteLocked(std::string_view bytes) {
    // One write for the whole line: appends of other writers never land inside it.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            // Closing makes the next Append go through OpenLocked, which ends a partly written
            // line and takes the size from the file.
            CloseLocked();
            Fail(error);
        }
        done += static_cast<std::size_t>(written);
    }
    size += bytes.size();
}

void JsonLinesFile::Fail(int error) const {
    throw IOException("Could not write file '" + file.string() + "': " + std::strerror(error));
}

std::vector<std::string> JsonLinesFile::ReadLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const std::optional<std::string> text = Files().TryReadAllText(file);
    if (!text) return lines;
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        // With no final line break, start moves one past the text's size, which ends the loop.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(start, end - start);
        start = end + 1;
        if (line.empty() || !nlohmann::json::accept(line)) continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> JsonLinesFile::ReadAllLines() const {
    std::vector<std::string> lines = ReadLines(previousFile);
    std::vector<std::string> current = ReadLines(file);
    lines.insert(lines.end(), std::make_move_iterator(current.begin()),
                 std::make_move_iterator(current.end()));
    return lines;
}

}  // namespace Qor::Platform::Services

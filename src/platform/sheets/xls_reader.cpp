#include "platform/sheets/xls_reader.h"

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/rtl/utf.h"
#include "platform/sheets/cell_text.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"

// In a build with the address sanitizer, its death hook (set by a fuzzer to
// report a finding) is cleared in the child: a fault of FreeXL there is the
// child's end, which the parent reports as a refused file.
#if defined(__SANITIZE_ADDRESS__)
#define SHEETS_SANITIZED_CHILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHEETS_SANITIZED_CHILD 1
#endif
#endif
#ifdef SHEETS_SANITIZED_CHILD
#include <sanitizer/common_interface_defs.h>
#endif

namespace sheets {

namespace {

std::atomic<uint32_t> gDeadlineMs{
    uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(kXlsChildDeadline).count())};

// The child's answer: the sheet's text bound in UTF-16, with room for the
// lengths and the end mark.
constexpr size_t kMaxAnswerBytes = kMaxSheetUnits * 2 + kMaxRows * 4 + 5;
// After the last line: a length no line has. The lines are taken only when
// it is there, so an answer cut short by the child's end is never mistaken
// for the whole sheet, whoever collects the child.
constexpr uint32_t kEndMark = 0xFFFFFFFF;

struct TCloseXlsHandle {
    void operator()(const void* handle) const { freexl_close(handle); }
};
using TXlsHandle = std::unique_ptr<const void, TCloseXlsHandle>;

std::string XlsOpenError(int code) {
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return "the file cannot be opened";
    case FREEXL_INSUFFICIENT_MEMORY:
        return "not enough memory to read the file";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        // An encrypted .xlsx is a compound file too, with no workbook stream.
        return "the file holds no Excel 97-2003 workbook (an encrypted workbook is stored so: not "
               "supported)";
    case FREEXL_UNSUPPORTED_CHARSET:
        return "the workbook's character set is not supported";
    default:
        return "the file is damaged: not a readable .xls workbook (" + std::to_string(code) + ")";
    }
}

WideString Ascii(const char* text) {
    std::string bytes = text ? text : "";
    return WideString(bytes.begin(), bytes.end());
}

WideString CellText(const FreeXL_CellValue& cell) {
    TNumberStyle plain;
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return Ascii(std::to_string(cell.value.int_value).c_str());
    case FREEXL_CELL_DOUBLE:
        return Ascii(NumberText(cell.value.double_value).c_str());
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return rtl::Utf8ToUtf16(cell.value.text_value ? cell.value.text_value : "");
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: {
        // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS".
        std::string iso = cell.value.text_value ? cell.value.text_value : "";
        std::replace(iso.begin(), iso.end(), ' ', 'T');
        auto text = IsoDateText(iso, plain);
        return text ? Ascii(text->c_str()) : Ascii(iso.c_str());
    }
    case FREEXL_CELL_TIME:
        return Ascii(cell.value.text_value); // already HH:MM:SS
    default:
        return {};
    }
}

// The reading itself, in the child.
void ReadWithFreeXl(const std::string& utf8Path, TSheetLines& lines) {
    const void* handle = nullptr;
    int code = freexl_open(utf8Path.c_str(), &handle);
    TXlsHandle workbook(handle);
    if (code != FREEXL_OK) throw TSheetError(XlsOpenError(code));
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw TSheetError("the workbook is encrypted (password protected): not supported");
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        throw TSheetError("the workbook has no sheet");
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        throw TSheetError("the file is damaged: its first sheet cannot be read");
    uint64_t lastRow = std::min<uint64_t>(rows, kMaxRows + 1);
    uint64_t lastColumn = std::min<uint64_t>(columns, kMaxColumns);
    for (uint64_t row = 0; row < lastRow; ++row)
        for (uint64_t column = 0; column < lastColumn; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, unsigned(row), (unsigned short)(column), &cell) ==
                FREEXL_OK)
                lines.SetCell(row + 1, column + 1, CellText(cell));
        }
}

// The child's answer on the pipe: 'E' and the reason, or 'L' and the lines,
// each as its length in UTF-16 units (4 bytes) and its units.
std::string Answer(const std::string& utf8Path) {
    try {
        TSheetLines sheet;
        ReadWithFreeXl(utf8Path, sheet);
        std::string answer = "L";
        for (const WideString& line : sheet.Lines()) {
            uint32_t length = uint32_t(line.size());
            answer.append(reinterpret_cast<const char*>(&length), 4);
            answer.append(reinterpret_cast<const char*>(line.data()), line.size() * 2);
        }
        answer.append(reinterpret_cast<const char*>(&kEndMark), 4);
        return answer;
    } catch (const TSheetError& failure) {
        return std::string("E") + failure.what();
    } catch (const std::bad_alloc&) {
        return "Enot enough memory to read the file";
    }
}

[[noreturn]] void RunChild(int output, const std::string& utf8Path) {
#ifdef SHEETS_SANITIZED_CHILD
    __sanitizer_set_death_callback(nullptr);
#endif
    // A file that makes the reader fault ends the child, never with a core
    // dump of the whole display's memory beside the race folder.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::string answer = Answer(utf8Path);
    for (size_t done = 0; done < answer.size();) {
        ssize_t count = ::write(output, answer.data() + done, answer.size() - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) ::_exit(2);
        done += size_t(count);
    }
    ::_exit(0);
}

// What the child wrote, until it closes the pipe; throws past the deadline or the size bound.
std::string ReadAnswer(int input) {
    const uint32_t deadlineMs = GetXlsChildDeadline();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    std::string answer;
    char buffer[65536];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw TSheetError("the .xls reader took more than " +
                              std::to_string(deadlineMs / 1000) + " s: refused");
        pollfd ready = {input, POLLIN, 0};
        int polled = ::poll(&ready, 1, int(left.count()));
        if (polled < 0 && errno != EINTR) throw TSheetError("the .xls reader cannot be waited for");
        if (polled <= 0) continue;
        ssize_t count = ::read(input, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return answer;
        if (answer.size() + size_t(count) > kMaxAnswerBytes)
            throw TSheetError("the .xls reader gave too much text: refused");
        answer.append(buffer, size_t(count));
    }
}

// The child's lines back into the sheet (a cell holds no TAB: each field is one cell).
void TakeLines(const std::string& answer, TSheetLines& lines) {
    size_t at = 1;
    for (uint64_t row = 1; at < answer.size(); ++row) {
        uint32_t length = 0;
        if (answer.size() - at < 4) throw TSheetError("the .xls reader's answer is cut short");
        std::memcpy(&length, &answer[at], 4);
        at += 4;
        if (length == kEndMark) {
            if (at != answer.size()) throw TSheetError("the .xls reader's answer is damaged");
            return;
        }
        if ((answer.size() - at) / 2 < length)
            throw TSheetError("the .xls reader's answer is cut short");
        WideString line(length, u'\0');
        std::memcpy(line.data(), &answer[at], size_t(length) * 2);
        at += size_t(length) * 2;
        uint64_t column = 1;
        for (size_t start = 0; start <= line.size(); ++column) {
            size_t tab = std::min(line.find(u'\t', start), line.size());
            lines.SetCell(row, column, line.substr(start, tab - start));
            start = tab + 1;
        }
    }
    throw TSheetError("the .xls reader's answer is cut short");
}

struct TChild {
    pid_t Pid = -1;
    int Input = -1;
    TChild() = default;
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
    // Ends a child still running and collects it.
    ~TChild() {
        if (Input >= 0) ::close(Input);
        if (Pid > 0) {
            ::kill(Pid, SIGKILL);
            while (::waitpid(Pid, nullptr, 0) < 0 && errno == EINTR) {}
        }
    }
    // Its exit status once it ended; -1 when a signal ended it. 0 when it
    // was collected elsewhere (SIGCHLD ignored, or a handler that collects
    // every child): its answer, whole or cut short, then tells.
    int Wait() {
        int status = 0;
        pid_t pid = Pid;
        Pid = -1; // never signalled again: once collected, its number may be another's
        while (::waitpid(pid, &status, 0) < 0) {
            if (errno == ECHILD) return 0;
            if (errno != EINTR) throw TSheetError("the .xls reader cannot be waited for");
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace

uint32_t GetXlsChildDeadline() { return gDeadlineMs.load(std::memory_order_relaxed); }

uint32_t SetXlsChildDeadline(uint32_t milliseconds) {
    return gDeadlineMs.exchange(milliseconds, std::memory_order_relaxed);
}

void ReadXlsSheet(const std::string& utf8Path, TSheetLines& lines) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw TSheetError("the .xls reader cannot be started");
    TChild child;
    child.Input = pipeEnds[0];
    child.Pid = ::fork();
    if (child.Pid == 0) {
        ::close(pipeEnds[0]);
        RunChild(pipeEnds[1], utf8Path);
    }
    ::close(pipeEnds[1]);
    if (child.Pid < 0) throw TSheetError("the .xls reader cannot be started");
    std::string answer = ReadAnswer(child.Input);
    if (child.Wait() != 0 || answer.empty())
        throw TSheetError("the file is damaged: the .xls reader failed on it");
    if (answer[0] == 'E') throw TSheetError(answer.substr(1));
    TakeLines(answer, lines);
}

} // namespace sheets

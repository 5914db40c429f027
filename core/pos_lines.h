#pragma once
// The extraction over a whole working text in one pass: the commas and the line ends of 64
// bytes at a time found with the vector unit, each line's selected fields written out as
// the line is read. Lines follow the split rule of the working text (a line runs to the
// next CR, LF or NUL; one CR and then one LF are skipped; a NUL ends the text).
//
// The output may go into the text itself. A line's selected fields, each with its comma,
// never take more room than the line without its field 0, so they always fit where the line
// stands; only a CR LF in place of a one-byte line end (or of none) can outgrow it, by two
// bytes at most, and after the first dropped field 0 the result trails the unread text
// by more than that. A line whose CR LF would still overwrite unread text is reported, and
// its caller goes on elsewhere.
#include <cstdint>

namespace morvane {

struct PosLinesStep {
    const char* stop;    // where the next line starts (or the text's end)
    char* out;           // just after the last byte written
    int64_t lines;       // lines done, each followed by CR LF in the output
    bool ended;          // the text is done: its end or a NUL was reached
    bool breakPending;   // in place only: the last line's CR LF would overwrite unread text,
                         // so it is not written (but the line is counted)
};

// Reduces the lines of [p, end) to the fields selected in mask (bit n for field n, as
// selectedFieldMask gives; field 0 is never output), each followed by ",", and each line followed by CR LF; stops
// after maxLines lines (at least 1). In place, out lies at or before p within the same
// text; otherwise out has room for 2 × (end − p) + 18 bytes.
PosLinesStep extractPosLines(const char* p, const char* end, uint32_t mask, char* out, int64_t maxLines,
                             bool inPlace);

}  // namespace morvane

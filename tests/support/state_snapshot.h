// The whole state of a reader as text, one line for each field of Viewer and
// of Reader, for comparing two states. Every struct is taken apart by a
// structured binding that names each of its fields: a field added to or
// removed from one of them stops this header compiling until its
// TOME_SNAPSHOT line names the fields as they now are. (Reader, which adds
// its fields to a Viewer, cannot be bound; its fields are counted instead.)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/reader.h"

namespace tome::test {

template <typename T>
std::string Text(const T& v);

// "{a=1 b=2}" from the names as the macro wrote them ("a, b") and the values.
template <typename... Values>
std::string Named(std::string_view names, std::string_view separator, const Values&... values) {
  std::string text;
  auto one = [&](const auto& value) {
    const std::size_t comma = names.find(',');
    if (!text.empty()) text += separator;
    text += std::string(names.substr(0, comma)) + "=" + Text(value);
    names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
    while (names.starts_with(' ')) names.remove_prefix(1);
  };
  (one(values), ...);
  return text;
}

// Function(const Type&): every field of Type, by name, between separators.
#define TOME_FIELDS_TEXT(Function, Type, separator, ...) \
  inline std::string Function(const Type& v) {           \
    const auto& [__VA_ARGS__] = v;                       \
    return Named(#__VA_ARGS__, separator, __VA_ARGS__);  \
  }
#define TOME_SNAPSHOT(Type, ...) TOME_FIELDS_TEXT(FieldsText, Type, " ", __VA_ARGS__)

TOME_SNAPSHOT(Cell, ch, attr)
TOME_SNAPSHOT(MouseReport, button, release, motion, mods, col, row)
TOME_SNAPSHOT(Key, kind, code, rows, cols, why, mouse)
TOME_SNAPSHOT(PopupRecord, buffer, left, top, right, bottom, cursorCol, cursorRow, cursorStart,
              cursorEnd)
TOME_SNAPSHOT(Console, backend, ScreenRows, ScreenCols, cells, MonoDisplay, blinkOff, cursorCol,
              cursorRow, cursorStart, cursorEnd, winLeft, winTop, winRight, winBottom, CurrentAttr,
              heldKey, pendingRows, pendingCols, stop, PopupStack, PopupDepth, PopupOverflow,
              InsertMode, layers, underlay)
TOME_SNAPSHOT(LargeIndex, lineStart, sectionStart, lineCount, indexedLines, mapped)
TOME_SNAPSHOT(Document, header, text, textSize, phrases, large)
TOME_SNAPSHOT(DocSettings, SchemeNumber, MenuStyle, SectionTitleWidth, SectionTitles)
TOME_SNAPSHOT(FoundSpan, line, from, to)
TOME_SNAPSHOT(ViewState, TopLine, HScroll, BlockMarked, MarkingActive, BlockAnchor, BlockStart,
              BlockEnd, BookmarkTopLine, BookmarkHScroll, SectionIndex, Found)
TOME_SNAPSHOT(ColourState, NormalAttr, BoldAttr, ItalicAttr, UnderlineAttr, BarAttr, PromptAttr,
              MarkAttr, FoundAttr)
TOME_SNAPSHOT(StartupState, SavedAttr, HelpFileFound)
TOME_SNAPSHOT(HelpState, HelpFilePath, ProgramDir, BuiltIn)
TOME_SNAPSHOT(SearchState, SearchText, GlobalSearch, SearchFirst, SearchLast, SearchResume)
TOME_SNAPSHOT(OutputRange, OutFirst, OutLast, BlockOutput)
TOME_SNAPSHOT(PrintSettings, AltLineChars, ContinueAnswer)
TOME_SNAPSHOT(FileSettings, LastFileName, FileExistsChoice)
TOME_SNAPSHOT(OutputState, search, range, print, file, printer)
TOME_SNAPSHOT(MenuState, MenuSelection)
TOME_SNAPSHOT(RunState, SwapFileTemplate)
TOME_SNAPSHOT(EmsPages, memory, count)
TOME_SNAPSHOT(SwapState, PreferEms, SwapEmsHandle, SwapFrameSegment, SwapFileHandle, SwapFilePath,
              SwapRegion, SwapClean, SwapChecks)
TOME_SNAPSHOT(SwapEntryPoints, SwapPrepare, SwapRunChild, SwapRelease)
TOME_SNAPSHOT(ProgramState, run, swap, swapEntryPoints, documentPages)

TOME_FIELDS_TEXT(ViewerLines, Viewer, "\n", console, doc, settings, view, colours, start,
                 MarginText, args, exitCode)

// Aggregate initialisation gives a Reader its Viewer, then each field of
// its own: one initialiser more than ReaderLines names does not compile.
template <typename T>
constexpr bool TakesFiveParts = requires {
  T{{}, {}, {}, {}, {}};
};
template <typename T>
constexpr bool TakesSixParts = requires {
  T{{}, {}, {}, {}, {}, {}};
};
static_assert(TakesFiveParts<Reader> && !TakesSixParts<Reader>,
              "ReaderLines names every field of Reader");

inline std::string ReaderLines(const Reader& r) {
  return ViewerLines(r) + "\n" +
         Named("output, menu, help, programs", "\n", r.output, r.menu, r.help, r.programs);
}

#undef TOME_SNAPSHOT
#undef TOME_FIELDS_TEXT

// One line for each field of the reader.
inline std::string Snapshot(const Reader& r) {
  return ReaderLines(r) + "\n";
}

template <typename T>
std::string Text(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return v ? "true" : "false";
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(+v);
  } else if constexpr (std::is_enum_v<T>) {
    return std::to_string(static_cast<long long>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return '"' + v + '"';
  } else if constexpr (std::is_pointer_v<T>) {  // the document's blocks, the back end, functions
    return v == nullptr ? "null" : "set";
  } else if constexpr (requires { v.view(); }) {  // a PString
    return '"' + std::string(v.view()) + '"';
  } else if constexpr (requires { v.fd(); }) {  // a FileHandle
    return "fd " + std::to_string(v.fd());
  } else if constexpr (requires { v.present(); }) {  // an EmsFrame
    return v.present() ? "mapped" : "unmapped";
  } else if constexpr (requires { v.target_type(); }) {  // a std::function
    return v ? "set" : "none";
  } else if constexpr (requires { FieldsText(v); }) {
    return "{" + FieldsText(v) + "}";
  } else if constexpr (requires { v.has_value(); }) {  // an optional
    return v ? Text(*v) : "none";
  } else if constexpr (requires { v.get(); }) {  // a unique_ptr: what it holds, if it can be read
    if constexpr (requires { FieldsText(*v); }) return v ? Text(*v) : "none";
    return v ? "set" : "none";
  } else if constexpr (requires { v.pages(); }) {  // a mapping of its own
    return Text(v.pages());
  } else if constexpr (requires { v.subspan(0); }) {  // memory that swaps: where and how much
    return std::to_string(reinterpret_cast<std::uintptr_t>(v.data())) + "+" +
           std::to_string(v.size());
  } else {  // a vector or an array
    std::string text = "[";
    for (const auto& e : v) text += (text.size() > 1 ? " " : "") + Text(e);
    return text + "]";
  }
}

}  // namespace tome::test

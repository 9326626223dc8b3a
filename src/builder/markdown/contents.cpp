// A table of contents: a list of links to the file's own headings, dropped
// because the section menu stands for it. A list of a few such links is
// often a list of steps, so it must link to several headings and stand
// before them or under a heading that calls it a table of contents.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "builder/markdown/layout.h"

namespace tome::md {

namespace {

constexpr std::size_t kFewestLinkedHeadings = 3;  // fewer make a list of steps
constexpr std::string_view kContentsNames[] = {"contents", "table of contents", "toc"};

void AddRaw(const Inlines& v, std::string& s) {
  for (const Inline& i : v) {
    if (i.kind == Span::Text || i.kind == Span::Code) s += i.text;
    if (i.kind == Span::SoftBreak) s += ' ';
    AddRaw(i.children, s);
  }
}

// A heading's anchor as GitHub makes it: lower case, punctuation left out,
// blanks as hyphens; letters beyond ASCII kept.
std::string Slug(const Inlines& v) {
  std::string raw, slug;
  AddRaw(v, raw);
  for (unsigned char c : raw) {
    if (c == ' ')
      slug += '-';
    else if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80)
      slug += static_cast<char>(std::tolower(c));
  }
  return slug;
}

// A heading, or a paragraph that stands for one, as **Contents** or a
// <summary>, that names a table of contents.
bool NamesContents(const Block& heading) {
  std::string raw;
  AddRaw(heading.inlines, raw);
  std::string name = Lowered(raw);
  while (!name.empty() && (name.back() == ' ' || name.back() == ':')) name.pop_back();
  name.erase(0, name.find_first_not_of(' '));
  return Among(kContentsNames, name);
}

// The top-level headings by anchor, a repeated one numbered as GitHub does.
std::map<std::string, std::size_t> Anchors(const Document& d) {
  std::map<std::string, std::size_t> anchors;
  std::map<std::string, int> seen;
  for (std::size_t i = 0; i < d.blocks.size(); ++i) {
    if (d.blocks[i].kind != Kind::Heading) continue;
    const std::string slug = Slug(d.blocks[i].inlines);
    const int n = seen[slug]++;
    anchors.emplace(n == 0 ? slug : slug + "-" + std::to_string(n), i);
  }
  return anchors;
}

bool IsContents(const Block& list, std::vector<std::string>& targets);

// One link to an anchor and blanks, the link's anchor kept.
bool AnchorOnly(const Inlines& v, std::vector<std::string>& targets) {
  std::size_t links = 0;
  for (const Inline& i : v) {
    const bool blank = i.kind == Span::Text && i.text.find_first_not_of(' ') == std::string::npos;
    if (i.kind == Span::Link && !i.text.empty() && i.text[0] == '#')
      ++links, targets.push_back(Lowered(i.text.substr(1)));
    else if (!blank)
      return false;
  }
  return links == 1;
}

// An item of a table of contents: one link to a heading, perhaps with a
// list of the same under it.
bool IsContentsItem(const Block& item, std::vector<std::string>& targets) {
  const auto& c = item.children;
  if (c.empty() || c.size() > 2 || c[0].kind != Kind::Paragraph ||
      !AnchorOnly(c[0].inlines, targets))
    return false;
  return c.size() == 1 || (c[1].kind == Kind::List && IsContents(c[1], targets));
}

bool IsContents(const Block& list, std::vector<std::string>& targets) {
  return std::all_of(list.children.begin(), list.children.end(),
                     [&](const Block& item) { return IsContentsItem(item, targets); });
}

// The headings a list of anchors links to, or none when it is anything else.
std::set<std::size_t> Linked(const Block& list, const std::map<std::string, std::size_t>& anchors) {
  std::vector<std::string> targets;
  std::set<std::size_t> linked;
  if (list.kind != Kind::List || !IsContents(list, targets)) return linked;
  for (const std::string& t : targets)
    if (auto at = anchors.find(t); at != anchors.end()) linked.insert(at->second);
  return linked;
}

// The heading that the blocks from i on stand under, or -1.
int HeadingAbove(const Document& d, std::size_t i) {
  while (i-- > 0)
    if (d.blocks[i].kind == Kind::Heading) return static_cast<int>(i);
  return -1;
}

// A contents heading goes with its table when nothing else stands under it.
void DropBareHeading(const Document& d, int heading, std::vector<bool>& dropped) {
  if (heading < 0 || !NamesContents(d.blocks[static_cast<std::size_t>(heading)])) return;
  for (std::size_t i = static_cast<std::size_t>(heading) + 1;
       i < d.blocks.size() && d.blocks[i].kind != Kind::Heading; ++i)
    if (!dropped[i]) return;
  dropped[static_cast<std::size_t>(heading)] = true;
}

}  // namespace

std::vector<bool> ContentsBlocks(const Document& d) {
  const auto anchors = Anchors(d);
  std::vector<bool> dropped(d.blocks.size());
  for (std::size_t i = 0; i < d.blocks.size(); ++i) {
    const std::set<std::size_t> linked = Linked(d.blocks[i], anchors);
    if (linked.size() < kFewestLinkedHeadings) continue;
    const int above = HeadingAbove(d, i);
    const bool named = above >= 0 && NamesContents(d.blocks[static_cast<std::size_t>(above)]);
    if (i >= *linked.begin() && !named) continue;
    dropped[i] = true;
    // The line that labels it goes with it.
    if (i > 0 && d.blocks[i - 1].kind == Kind::Paragraph && NamesContents(d.blocks[i - 1]))
      dropped[i - 1] = true;
  }
  for (std::size_t i = 0; i < d.blocks.size(); ++i)
    if (dropped[i] && d.blocks[i].kind == Kind::List)
      DropBareHeading(d, HeadingAbove(d, i), dropped);
  return dropped;
}

}  // namespace tome::md

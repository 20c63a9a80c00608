// SPDX-FileCopyrightText: 2026 The Rondelix developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fakes.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>

namespace rdxtest {

Ring RingFrom(const char* digits)
{
    Ring ring;
    for (int p = 1; p <= kPositions; ++p)
        ring[p] = digits[p - 1] - '0';
    return ring;
}

// Values from 0 to 9 print as one digit and others in parentheses, so a broken ring stays
// readable: 1, 12, 3 gives "1(12)3".
QString RingText(const Ring& ring)
{
    QString text;
    for (int p = 1; p <= kPositions; ++p) {
        if (ring[p] >= 0 && ring[p] <= 9)
            text += QChar(u'0' + ring[p]);
        else
            text += QStringLiteral("(%1)").arg(ring[p]);
    }
    return text;
}

// Ring 1 is fixed at 12345678; ring 2 carries the listed symbols at the same places and shifts the
// rest in a cycle. For matched {1, 2} the loose symbols are 345678 and ring 2 becomes 12456783. A
// single loose symbol has no other place to go, so seven matches give eight.
Board MatchedBoard(std::initializer_list<int> matched)
{
    // Strings live as long as the test run: the table of cases keeps Boards.
    static std::set<std::string> storage;
    std::string r2 = "12345678";
    std::string loose;
    for (char c : r2) {
        if (std::find(matched.begin(), matched.end(), c - '0') == matched.end())
            loose += c;
    }
    // Each unmatched symbol moves on to the next unmatched place.
    for (std::size_t i = 0; i < loose.size(); ++i) {
        // In the starting ring, symbol n stands at index n - 1, so the symbol itself tells which
        // place to overwrite. Reading from loose, not r2, keeps earlier writes from disturbing
        // later ones.
        const int place = loose[i] - '1';
        r2[static_cast<std::size_t>(place)] = loose[(i + 1) % loose.size()];
    }
    // A std::set doesn't move its elements on later inserts, so the pointer stays valid, and a
    // repeated board gets the string that is already stored.
    return Board{"12345678", storage.insert(r2).first->c_str()};
}

// Searches the enum values from 0 to kMenuItems - 1, so the items must be numbered without gaps.
// An unknown name ends the test program instead of returning a wrong item.
MenuItem ItemNamed(const QString& name)
{
    for (int i = 0; i < kMenuItems; ++i) {
        const auto item = static_cast<MenuItem>(i);
        const std::string_view spelled = MenuItemName(item);
        if (QLatin1String(spelled.data(), static_cast<qsizetype>(spelled.size())) == name)
            return item;
    }
    qFatal("no menu item %s", qPrintable(name));
}

// One line with the whole state, for comparing and for failure messages. In the done part a solved
// symbol shows its digit and an open one a dash, such as 12------.
QString StateText(const GameState& s)
{
    QString done;
    for (int k = 1; k <= kSymbols; ++k)
        done += s.done[k] ? QChar(u'0' + k) : QChar(u'-');
    return QStringLiteral("ring1=%1 ring2=%2 done=%3 punkte=%4 leben=%5 zuege=%6 stage=%7 "
                          "selring=%8 selpos=%9 maxzuege=%10 playing=%11 showinfo=%12 selected=%13")
        .arg(RingText(s.ring1), RingText(s.ring2), done)
        .arg(s.punkte)
        .arg(s.leben)
        .arg(s.zuege)
        .arg(s.stage)
        .arg(s.selring)
        .arg(s.selpos)
        .arg(s.maxzuege)
        .arg(s.playing)
        .arg(s.showinfo)
        .arg(s.selected);
}

// ---------------------------------------------------------------------------

void PushDeal(ScriptedRandom& random, const Board& board)
{
    // The first ring is queued before the second; both strings need a digit for each place in the
    // layout.
    for (const char* digits : {board.r1, board.r2}) {
        // The layout counts from 0, unlike Ring, which counts from 1.
        ScriptedRandom::Layout layout{};
        for (std::size_t p = 0; p < layout.size(); ++p)
            layout[p] = digits[p] - '0';
        random.PushRing(layout);
    }
}

// ---------------------------------------------------------------------------

namespace {

// The engine's two radio groups, in the order of menu_.
constexpr std::array<MenuItem, 5> kMenu = {MenuItem::Leicht1, MenuItem::Mittel1, MenuItem::Schwer1,
                                           MenuItem::Normal1, MenuItem::Verschrft1};
// LabelIndex returns a position in this list while SetLabelText uses the enum value as index into
// the same labels_, so the order here must match the enum values.
constexpr std::array<LabelId, kLabels> kLabelIds = {LabelId::lzuege, LabelId::lpunkte, LabelId::lleben,
                                                    LabelId::lstat};

QString Q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const char* KindName(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning: return "Warning";
    case BoxKind::Error: return "Error";
    case BoxKind::Information: return "Information";
    case BoxKind::Confirmation: return "Confirmation";
    }
    return "?";
}

// A letter and a number, appended rather than "f" + std::to_string(n): GCC 12
// at -O3 warns (falsely, -Wrestrict) on the inlined insert at the front.
std::string Numbered(char letter, int number)
{
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

// Turns a slot of pictures_ and visible_ into its image name, the reverse of ImageIndex. Slot 0 is
// the target, 1 to 16 the fields of both rings, 17 to 24 the legend and 25 to 32 the check marks.
// Slot 10 gives 2 * 10 + 9 % 8 + 1 = 22, so f22.
std::string ImageName(int index)
{
    if (index == 0)
        return "istage";
    if (index <= 16)
        return Numbered('f', (index <= 8 ? 1 : 2) * 10 + (index - 1) % 8 + 1);
    if (index <= 24)
        return Numbered('s', index - 16);
    return Numbered('h', index - 24);
}

}  // namespace

FakeWindow::FakeWindow()
{
    // The side panel carries the legend pictures from the start; the menu
    // starts with "&Leicht" and "&Normal" marked.
    for (int k = 1; k <= kSymbols; ++k) {
        pictures_[static_cast<std::size_t>(16 + k)] = k;
        visible_[static_cast<std::size_t>(16 + k)] = true;
    }
    for (int i = 0; i <= 16; ++i)
        visible_[static_cast<std::size_t>(i)] = true;
    // Slots 0 and 3 are Leicht1 and Normal1 in kMenu, one mark for each radio group.
    menu_[0] = true;
    menu_[3] = true;
}

// Accepts exact names only: f22 gives 1 * 8 + 2 = 10 and h3 gives 24 + 3 = 27, while f19 or s0
// gives -1. Slot numbers must stay in step with ImageName and the setters.
int FakeWindow::ImageIndex(std::string_view name)
{
    if (name == "istage")
        return 0;
    if (name.size() == 3 && name[0] == 'f' && (name[1] == '1' || name[1] == '2') && name[2] >= '1' &&
        name[2] <= '8')
        return (name[1] - '1') * 8 + (name[2] - '0');
    if (name.size() == 2 && (name[0] == 's' || name[0] == 'h') && name[1] >= '1' && name[1] <= '8')
        return (name[0] == 's' ? 16 : 24) + (name[1] - '0');
    return -1;
}

int FakeWindow::LabelIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kLabelIds.size(); ++i) {
        if (LabelName(kLabelIds[i]) == name)
            return static_cast<int>(i);
    }
    return -1;
}

int FakeWindow::MenuIndex(std::string_view name)
{
    for (std::size_t i = 0; i < kMenu.size(); ++i) {
        if (MenuItemName(kMenu[i]) == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The call is counted even while logging is off, so calls can be larger than the number of log
// entries.
void FakeWindow::Record(const QString& event) const
{
    ++calls;
    if (logging)
        log.append(event);
}

void FakeWindow::SetImageSymbol(FieldId field, int symbol)
{
    ++calls;
    // An invalid field is described by its raw numbers, so FieldName is asked only about valid
    // ones.
    const QString name = field.valid() ? Q(FieldName(field))
                                       : QStringLiteral("field %1/%2").arg(field.ring).arg(field.position);
    if (logging)
        log.append(QStringLiteral("image %1 %2").arg(name).arg(symbol));
    // A bad call is noted as a violation and leaves pictures_ untouched. The test goes on, and
    // Inconsistency reports the violation later.
    if (!field.valid())
        violations.append(QStringLiteral("picture on %1").arg(name));
    else if (symbol < 1 || symbol > kSymbols)
        violations.append(QStringLiteral("symbol %1 on %2").arg(symbol).arg(name));
    else
        pictures_[1 + field.index()] = symbol;
}

void FakeWindow::SetTargetSymbol(int symbol)
{
    ++calls;
    if (logging)
        log.append(QStringLiteral("image %1 %2").arg(Q(kTargetName)).arg(symbol));
    if (symbol < 1 || symbol > kSymbols)
        violations.append(QStringLiteral("symbol %1 on %2").arg(symbol).arg(Q(kTargetName)));
    else
        pictures_[0] = symbol;
}

// The marks fill the slots from 25 on, so symbol 1 lands at 24 + 1. A symbol out of range is
// recorded as a violation and changes no slot.
void FakeWindow::SetMarkVisible(int symbol, bool visible)
{
    ++calls;
    const QString name =
        symbol >= 1 && symbol <= kSymbols ? Q(MarkName(symbol)) : QStringLiteral("mark %1").arg(symbol);
    if (logging)
        log.append(QStringLiteral("visible %1 %2").arg(name, visible ? "true" : "false"));
    if (symbol < 1 || symbol > kSymbols)
        violations.append(QStringLiteral("visibility of %1").arg(name));
    else
        visible_[static_cast<std::size_t>(24 + symbol)] = visible;
}

void FakeWindow::SetLabelText(LabelId label, std::string_view text)
{
    ++calls;
    if (logging)
        log.append(QStringLiteral("label %1 %2").arg(Q(LabelName(label)), Q(text)));
    labels_[static_cast<std::size_t>(label)].assign(text);
}

void FakeWindow::SetCursor(Cursor cursor)
{
    ++calls;
    if (logging)
        log.append(cursor == Cursor::crHandPoint ? QStringLiteral("cursor crHandPoint")
                                                 : QStringLiteral("cursor crDefault"));
    // The log line calls anything but the hand crDefault; the violation gives the real number of
    // an unexpected value.
    if (cursor != Cursor::crDefault && cursor != Cursor::crHandPoint)
        violations.append(QStringLiteral("cursor %1").arg(static_cast<int>(cursor)));
    cursor_ = cursor;
}

void FakeWindow::PlayWave(Cue cue)
{
    ++calls;
    if (logging)
        log.append(QStringLiteral("wave %1").arg(Q(CueName(cue))));
}

// Answers a YesNo box with the next queued answer; an Ok box uses up none and returns false.
bool FakeWindow::MessageBox(BoxKind kind, std::string_view text, BoxButtons buttons)
{
    ++calls;
    const QString buttonName = buttons == BoxButtons::Ok ? QStringLiteral("Ok") : QStringLiteral("YesNo");
    bool yes = false;
    if (buttons == BoxButtons::YesNo) {
        // An empty queue counts as No and leaves a violation, so a question the test did not
        // expect doesn't go unnoticed.
        if (answers_.empty()) {
            violations.append(QStringLiteral("unanswered box: %1").arg(Q(text)));
        } else {
            yes = answers_.front();
            answers_.pop_front();
        }
    }
    // Stores whether a game was running at the moment of the box, since the state may change after
    // the return. Without an observed state this is false.
    boxes.append(Box{kind, Q(text), buttons, observed && observed->playing});
    if (logging) {
        // Passing the strings in one arg call fills the places in a single pass, so a percent sign
        // with a digit inside the box text isn't taken for a placeholder.
        log.append(QStringLiteral("box %1 %2 %3%4")
                       .arg(QLatin1String(KindName(kind)), buttonName, Q(text),
                            buttons == BoxButtons::YesNo ? (yes ? " -> Yes" : " -> No") : ""));
    }
    return yes;
}

void FakeWindow::CheckMenuItem(MenuItem item)
{
    ++calls;
    const std::string_view name = MenuItemName(item);
    if (logging)
        log.append(QStringLiteral("check %1").arg(Q(name)));
    const int i = MenuIndex(name);
    if (i < 0) {
        violations.append(QStringLiteral("menu item %1").arg(Q(name)));
        return;
    }
    // Marks work like radio buttons: slots 0 to 2 are the difficulties, 3 and 4 the modes.
    // Checking Normal1 (slot 3) sets 3 and clears 4 but leaves the difficulty alone.
    const int first = i < 3 ? 0 : 3;
    const int last = i < 3 ? 2 : 4;
    for (int k = first; k <= last; ++k)
        menu_[static_cast<std::size_t>(k)] = k == i;
}

// Filters the log by prefix and keeps its order.
QStringList FakeWindow::Events(const QStringList& prefixes) const
{
    QStringList out;
    for (const QString& event : log) {
        for (const QString& prefix : prefixes) {
            if (event.startsWith(prefix)) {
                out.append(event);
                // Stops at the first match, so an event that fits several prefixes is listed once.
                break;
            }
        }
    }
    return out;
}

// Returns -1 for an unknown name, which differs from 0, the picture expected on a field before a
// deal.
int FakeWindow::Picture(std::string_view image) const
{
    const int i = ImageIndex(image);
    return i < 0 ? -1 : pictures_[static_cast<std::size_t>(i)];
}

bool FakeWindow::Shown(std::string_view image) const
{
    const int i = ImageIndex(image);
    return i >= 0 && visible_[static_cast<std::size_t>(i)];
}

QString FakeWindow::Label(std::string_view label) const { return Q(LabelUtf8(label)); }

// The view points into labels_ and holds only until that label is set again. An unknown name gives
// an empty view, just like a label without text.
std::string_view FakeWindow::LabelUtf8(std::string_view label) const
{
    const int i = LabelIndex(label);
    return i < 0 ? std::string_view() : std::string_view(labels_[static_cast<std::size_t>(i)]);
}

bool FakeWindow::Checked(std::string_view item) const
{
    const int i = MenuIndex(item);
    return i >= 0 && menu_[static_cast<std::size_t>(i)];
}

// Prints the window's complete display state, one item per line, so two windows can be compared as
// text.
QString FakeWindow::DisplayText() const
{
    QStringList lines;
    // The 33 slots are 1 target, 16 fields, 8 legend pictures and 8 check marks.
    for (int i = 0; i < 33; ++i) {
        lines.append(QStringLiteral("%1 picture=%2 visible=%3")
                         .arg(QString::fromStdString(ImageName(i)))
                         .arg(pictures_[static_cast<std::size_t>(i)])
                         .arg(visible_[static_cast<std::size_t>(i)]));
    }
    for (std::size_t i = 0; i < kLabelIds.size(); ++i)
        lines.append(QStringLiteral("%1=%2").arg(Q(LabelName(kLabelIds[i])), Q(labels_[i])));
    lines.append(QStringLiteral("cursor=%1").arg(static_cast<int>(cursor_)));
    for (std::size_t i = 0; i < kMenu.size(); ++i)
        lines.append(QStringLiteral("%1 checked=%2").arg(Q(MenuItemName(kMenu[i]))).arg(menu_[i]));
    return lines.join(u'\n');
}

// ---------------------------------------------------------------------------

void FakeScores::Checkscore(std::int32_t punkte)
{
    log_.Record(QStringLiteral("checkscore %1").arg(punkte));
    // Both lists grow by one entry per call, so the same index in points and playingAtCall
    // describes the same call.
    points.append(punkte);
    playingAtCall.append(observed_ && observed_->playing);
}

// The observers are connected before the engine runs, so that boxes and scores from its start-up
// already see the playing flag. Clearing the log last leaves the tests with their own events.
Table::Table()
{
    window.observed = &engine.state();
    scores.Observe(&engine.state());
    engine.Randomize();
    engine.SetStartValues();
    window.ClearLog();
}

void Table::StartGame(const Board& board)
{
    // The layouts must be queued before the click, so that they are waiting when the new game
    // deals.
    PushDeal(random, board);
    engine.Neu1Click();
    window.ClearLog();
}

// Finds the target symbol in the given ring and returns ring * 10 + position: position 3 of ring 2
// gives 23. Real tags start at 11, so 0 can stand for not found.
int Table::TargetTag(int ring)
{
    for (int p = 1; p <= kPositions; ++p) {
        if (RingOf(ring)[p] == s().stage)
            return ring * 10 + p;
    }
    return 0;
}

// Puts a running game into a chosen situation by writing the state directly. The window is updated
// by hand as well, because Inconsistency would otherwise report the old picture and labels. Rings,
// done flags and selection stay as they are.
void Table::Force(int stage, int zuege, int leben, int punkte)
{
    s().stage = stage;
    s().zuege = zuege;
    s().leben = leben;
    s().punkte = punkte;
    window.SetTargetSymbol(stage);
    window.SetLabelText(LabelId::lzuege, std::to_string(zuege));
    window.SetLabelText(LabelId::lleben, std::to_string(leben));
    window.SetLabelText(LabelId::lpunkte, std::to_string(punkte));
    window.ClearLog();
}

QString Inconsistency(const GameState& s, const FakeWindow& w)
{
    if (!w.violations.isEmpty())
        return QStringLiteral("window calls out of bounds: ") + w.violations.join(QStringLiteral("; "));

    // The first place of ring 1 decides which rules apply: after a deal both rings must be
    // permutations, before it both must be all zeros with empty pictures.
    const bool dealt = s.ring1[1] != 0;
    for (int ring = 1; ring <= 2; ++ring) {
        const Ring& r = ring == 1 ? s.ring1 : s.ring2;
        std::array<int, kSymbols + 1> seen{};
        for (int p = 1; p <= kPositions; ++p) {
            const int expected = dealt ? r[p] : 0;
            // The range test comes first because the value then indexes seen. The increment yields
            // the old count, so the first sight of a symbol passes with 0 and the second fails
            // with 1.
            if (dealt && (r[p] < 1 || r[p] > kSymbols || seen[static_cast<std::size_t>(r[p])]++))
                return QStringLiteral("ring%1 is no permutation: %2").arg(ring).arg(RingText(r));
            if (!dealt && r[p] != 0)
                return QStringLiteral("ring%1 partly dealt: %2").arg(ring).arg(RingText(r));
            const std::string_view field = FieldName({ring, p});
            if (w.Picture(field) != expected)
                return QStringLiteral("%1 shows %2, ring holds %3")
                    .arg(Q(field))
                    .arg(w.Picture(field))
                    .arg(expected);
        }
    }
    // Before a deal the target is left unchecked, both its picture and its range.
    if (dealt && w.Picture("istage") != s.stage)
        return QStringLiteral("istage shows %1, stage is %2").arg(w.Picture("istage")).arg(s.stage);
    if (dealt && (s.stage < 1 || s.stage > kSymbols))
        return QStringLiteral("stage %1").arg(s.stage);

    // A symbol must be done exactly when it stands at the same position in both rings, and its
    // check mark must be shown just then. With 12345678 and 12456783, that holds for 1 and 2
    // alone.
    for (int k = 1; k <= kSymbols; ++k) {
        bool onSpoke = false;
        for (int p = 1; p <= kPositions; ++p)
            onSpoke = onSpoke || (s.ring1[p] == k && s.ring2[p] == k);
        if (s.done[k] != onSpoke)
            return QStringLiteral("done[%1] is %2 but the spoke says %3").arg(k).arg(s.done[k]).arg(onSpoke);
        const std::string_view mark = MarkName(k);
        if (w.Shown(mark) != s.done[k])
            return QStringLiteral("check mark %1 is %2").arg(k).arg(w.Shown(mark) ? "shown" : "hidden");
    }

    const std::pair<const char*, std::int32_t> counters[] = {
        {"lzuege", s.zuege}, {"lpunkte", s.punkte}, {"lleben", s.leben}};
    for (const auto& [label, value] : counters) {
        // Room for the longest 32-bit value, -2147483648, with its 11 characters. std::to_chars
        // writes no terminating zero, so the length comes from the end pointer.
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        if (w.LabelUtf8(label) != std::string_view(digits, static_cast<std::size_t>(end - digits)))
            return QStringLiteral("%1 shows '%2', counter is %3")
                .arg(QLatin1String(label), w.Label(label))
                .arg(value);
    }

    // The hand cursor and the selected flag must go together in both directions.
    if ((w.cursor() == Cursor::crHandPoint) != s.selected)
        return QStringLiteral("cursor %1 with selected=%2").arg(static_cast<int>(w.cursor())).arg(s.selected);
    if (s.selected) {
        // The selection is checked for range before it is used to read a ring.
        if ((s.selring != 1 && s.selring != 2) || s.selpos < 1 || s.selpos > kPositions)
            return QStringLiteral("selection %1/%2").arg(s.selring).arg(s.selpos);
        const Ring& r = s.selring == 1 ? s.ring1 : s.ring2;
        if (r[s.selpos] != s.stage)
            return QStringLiteral("picked-up piece %1 is not the target %2").arg(r[s.selpos]).arg(s.stage);
    }

    // Adding the marks finds both a group without a mark and one with several.
    const int difficulty = int(w.Checked("Leicht1")) + int(w.Checked("Mittel1")) + int(w.Checked("Schwer1"));
    const int mode = int(w.Checked("Normal1")) + int(w.Checked("Verschrft1"));
    if (difficulty != 1 || mode != 1)
        return QStringLiteral("menu marks: %1 difficulties, %2 modes").arg(difficulty).arg(mode);
    // The difficulty sets the move limit: with the mark on Mittel1, maxzuege must be 35. The test
    // above has made sure that exactly one difficulty is marked.
    const int tag = w.Checked("Leicht1") ? 50 : w.Checked("Mittel1") ? 35 : 20;
    if (s.maxzuege != tag)
        return QStringLiteral("maxzuege %1 with the mark on %2").arg(s.maxzuege).arg(tag);
    return {};
}

// Runs the state checks first, then compares the menu marks with the engine's own mode and
// difficulty, which GameState alone doesn't supply here.
QString Inconsistency(const Engine& engine, const FakeWindow& w)
{
    const QString fault = Inconsistency(engine.state(), w);
    if (!fault.isEmpty())
        return fault;
    if (w.Checked("Verschrft1") != engine.stricter())
        return QStringLiteral("Verschrft1 checked=%1, the engine's stricter mode %2")
            .arg(w.Checked("Verschrft1"))
            .arg(engine.stricter());
    const std::string_view difficulty = MenuItemName(engine.difficulty().item);
    if (!w.Checked(difficulty))
        return QStringLiteral("the engine plays %1, which carries no mark").arg(Q(difficulty));
    return {};
}

}  // namespace rdxtest

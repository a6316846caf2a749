// The layout faults the layout check knows of and accepts for now, each with
// its reason. One line per fault: the screen, the languages it is accepted in
// ("" every one; else codes such as "fr it"), the kind of fault, a piece of
// the text it concerns ("" any text of that kind on that screen) and why it
// stays.
#pragma once

namespace layoutcheck {

// Sorts layout faults into kinds and pairs each accepted one with a screen, a set of languages, a
// piece of text and a reason. The enum supplies the kind, the struct gives the shape of one row,
// and the constant table holds the rows as plain data. Rows are grouped by subject, not sorted by
// screen number, and one screen can come up in several groups: screen 17 has a shared title, a
// label wider than its box and a button without a touch area. A search for a screen therefore has
// to run through the whole table and not stop at the first row that names it.
enum FaultKind {
    // No row of the table uses this kind, so a text cut by the screen edge is accepted on no
    // screen and in no language.
    kOffScreen,      // a text cut by the screen edge
    // Position counts here as well as length. On screen 77 the values span x 441 to 473 while
    // their panel ends at 465, so they stick out by 8 pixels; on screen 17 the label counts
    // because it is centred 27 pixels to the right of its button art. Moving a text or its panel
    // can thus bring up this fault or clear it with the wording unchanged.
    kWiderThanBox,   // a text wider than the panel or button it is drawn on
    // Often depends on the language, since a longer translation fills a column that a shorter one
    // leaves free: long ability names on screen 77 meet their values in "fr it sp" only. A screen
    // can have this fault beside kWiderThanBox, as 77, 85 and 92 do, and then has a separate row
    // for each.
    kTextOverlap,    // two texts overlap
    // The order of painting doesn't matter: on screen 110 the back button is painted over the
    // ticker's items, and that is listed under this kind too. On screen 74 the button art is a
    // player icon of the formation board, met only by the longer Italian label.
    kTextOnButton,   // a text runs under an arrow or an icon it does not belong to
    // The fault lies between two screens, but a row has room for one screen number, so the other
    // screen is named only in the reason. Where the titles agree by a chance of translation, the
    // row is limited to those languages: screen 50 has "fr it sp ar", which leaves an equal title
    // in English unaccepted.
    kSharedTitle,    // two screens show the same title
    // The ratio is 1.0:1 when text and ground have the same colour, as on screen 120, and grows as
    // they differ; 4.3:1 still falls under the limit. Each row of this kind leaves languages and
    // text empty, so it covers the whole screen. One row may stand for several spots: screen 9 has
    // a tab heading at 1.7:1 and shirt numbers at 4.3:1.
    kLowContrast,    // a text under 4.5:1 against what it is drawn on
    // The fault concerns drawn art and not a written text, so its rows put the name of the art,
    // "page arrow" or "next button", in the text field. They are the only rows of the table where
    // that field isn't empty.
    kNoTouchArea,    // a drawn arrow or button with no touch area at its middle
    // Not a fault but the number of kinds, 7, since the values count up from kOffScreen at 0. It
    // holds only while this stays last and no kind is given a value of its own, so a new kind goes
    // above it.
    kFaultKinds
};

// One row of the table, filled by position, so the order of the fields must match the order in the
// braces. Three fields share the type const char*: swapping two of them, or two strings in a row,
// still compiles and silently changes what is accepted. The pointers refer to string literals,
// which last for the whole run and are never freed. Despite its name this is plain data, not
// something thrown.
struct Exception {
    // The same numbers the picture tests open screens by: 19 is the cup's hub, 38 the online
    // league's ranking and 2 the kit screen. A number can be repeated in the table, once for each
    // kind of fault accepted there.
    int screen;
    // Codes are parted by single spaces, and Spanish is "sp". Every language is written as an
    // empty string, not as a null pointer. A list leaves the other languages strict: "fr it" on
    // screen 30 accepts the wide rank header in French and Italian, but not in Spanish or Arabic.
    const char* languages;
    // Holds a single kind, so a screen with two kinds of fault needs two rows. Screen 74 accepts
    // kWiderThanBox in every language but kTextOnButton in Italian alone, which one row couldn't
    // express.
    FaultKind kind;
    // The empty string is the widest choice: it also takes in a text added to the screen later, if
    // that has the same kind of fault. Naming a piece of the text keeps the row narrow, as on
    // screen 17, where only the "next button" art is excused from having a touch area.
    const char* text;
    // Measured ratios and pixel positions are kept only here, as prose, and no field holds them as
    // numbers. They have to be corrected by hand when a screen's colours or positions change.
    const char* reason;
};

// clang-format off
const Exception kExceptions[] = {
    // Screens of one area that carry the area's title.
    {9, "", kSharedTitle, "", "the strategy pages (tuning, tactics) carry the strategy title"},
    {10, "", kSharedTitle, "", "the strategy pages (tuning, tactics) carry the strategy title"},
    {72, "fr it sp", kSharedTitle, "", "team strategy and strategy are one word in these languages"},
    {73, "", kSharedTitle, "", "the editor's strategy pages carry one title"},
    {14, "", kSharedTitle, "", "the load question is a popup over the saved games list"},
    {15, "", kSharedTitle, "", "the competition's match settings are the friendly's settings"},
    {125, "", kSharedTitle, "", "the competition's settings are titled like the friendly's"},
    {16, "", kSharedTitle, "", "the cup's team selection is titled like the friendly's"},
    {17, "", kSharedTitle, "", "the manual group draw is a step of the team selection"},
    {48, "", kSharedTitle, "", "the two-phone team selection is titled like the friendly's"},
    {18, "", kSharedTitle, "", "the cup's next match page carries the cups title"},
    {19, "", kSharedTitle, "", "the cup's hub carries the cups title"},
    {38, "", kSharedTitle, "", "the online league's ranking carries the league's title"},
    {43, "", kSharedTitle, "", "the online league's rules carry the league's title"},
    {63, "", kSharedTitle, "", "the online quick match carries the online title"},
    {64, "", kSharedTitle, "", "the online friendly match carries the online title"},
    {71, "", kSharedTitle, "", "the editor's line-up is the match line-up page"},
    {114, "", kSharedTitle, "", "the team edit steps carry the edit team title"},
    {128, "", kSharedTitle, "", "the loading screen shows the game's name like the main menu"},
    {83, "", kSharedTitle, "", "the career's calendar is titled like the online league's"},
    {102, "", kSharedTitle, "", "the career's transfer mode is titled like the editor's"},
    {104, "", kSharedTitle, "", "the transfer result carries the transfer title"},
    {105, "", kSharedTitle, "", "the hero's club information is titled like the manager's"},
    {116, "", kSharedTitle, "", "another club's information is titled like the own club's"},
    {115, "", kSharedTitle, "", "each mode's season summary carries the same title"},
    {121, "", kSharedTitle, "", "each mode's season summary carries the same title"},
    {123, "", kSharedTitle, "", "each mode's season summary carries the same title"},
    {129, "", kSharedTitle, "", "the hero's season statistics are titled as a season summary"},
    {134, "", kSharedTitle, "", "the challenge's situation carries the challenges title"},
    {135, "", kSharedTitle, "", "the challenge's line-ups carry the challenges title"},
    {88, "", kSharedTitle, "", "each career's rules screen is titled RULES"},
    {89, "", kSharedTitle, "", "the hero's name entry asks for a player name like the online league"},
    {92, "", kSharedTitle, "", "the hero's profile is titled like an online player's profile"},
    {97, "", kSharedTitle, "", "the hero's popups show his name as their title, like his hub"},
    {98, "", kSharedTitle, "", "the hero's popups show his name as their title, like his hub"},
    {101, "", kSharedTitle, "", "the growth popup carries the growth page's title"},
    {27, "", kSharedTitle, "", "the new trophy popup and the no-new-trophy page carry one title"},
    {50, "fr it sp ar", kSharedTitle, "", "rematch's QUIT and the exit screen are one word in these languages"},
    {76, "it", kSharedTitle, "", "transfer mode and game modes are one word (MODALITA) in Italian"},
    {124, "it", kSharedTitle, "", "a replay and the replays list are one word (REPLAY) in Italian"},
    // Layouts the screen's fixed positions give; each needs the screen or its
    // art laid out anew, not a one-line change.
    {35, "", kTextOverlap, "", "the old-style command bar's NEXT label (437, 282) sits on the penalty game's LEAVE item"},
    {74, "", kWiderThanBox, "", "the old-style command bar's BACK label (42, 282) is drawn over the formation board's left edge"},
    {74, "it", kTextOnButton, "", "the old-style BACK label (INDIETRO) runs into the board's first player icon"},
    {77, "", kWiderThanBox, "", "the empty team's ability values (x 441-473) run past the list panel's right edge (465)"},
    {77, "fr it sp", kTextOverlap, "", "long ability names run into their values' column"},
    {92, "", kWiderThanBox, "", "the profile's ability abbreviations stick out past the right edge of their radar panel"},
    {92, "fr it", kTextOverlap, "", "long ability names run into their values' column"},
    {128, "", kWiderThanBox, "", "the loading screen's control hints run past the pitch picture's right edge"},
    {17, "fr sp ar", kWiderThanBox, "", "the random button's label is centred 27 pixels right of its button art"},
    {28, "fr", kTextOverlap, "", "the wrapped question's last line falls on the YES label"},
    {30, "fr it", kTextOverlap, "", "the top ten's rank header is wider than its column"},
    {54, "", kTextOverlap, "", "the rank list's win-rate header is wider than its column (in English it meets LOSE)"},
    {62, "it sp", kTextOverlap, "", "the profile's win-rate header is wider than its column"},
    {116, "fr it sp", kTextOverlap, "", "the club information's win-rate header is wider than its column"},
    {58, "sp", kWiderThanBox, "", "the ranked match button's Spanish label is wider than the button"},
    {94, "fr it sp", kTextOnButton, "", "the offer card's longer table position label runs into the icon beside it"},
    {2, "ar", kTextOnButton, "", "the Arabic kit hint is wider than the space between the kit arrows"},
    {85, "ar", kWiderThanBox, "", "the Arabic table's release label is wider than its button"},
    {85, "ar", kTextOverlap, "", "the Arabic table's release label fills its column and meets the player's name"},
    {110, "", kTextOnButton, "", "the news ticker's items scroll under the command bar's back button painted over them"},
    // Control art used for something else than it shows elsewhere.
    {2, "", kNoTouchArea, "page arrow", "the kit screen's four dots (the options' arrow art) only show which kit pair is chosen"},
    {17, "", kNoTouchArea, "next button", "the draw's random button wears the next button's art at the top; its area picks the random draw"},
    {106, "", kNoTouchArea, "next button", "the replay list's play button stands in the next button's place; its area plays the chosen replay"},
    // Contrast under 4.5:1, measured on the English and French pictures;
    // each needs colours chosen anew for its screen, not a one-line change.
    {1, "", kLowContrast, "", "the pause menu's replay item on its lit plate measures 3.2:1"},
    {3, "", kLowContrast, "", "the settings page number on its tab measures 1.7:1"},
    {6, "", kLowContrast, "", "the strategy tab headings and the formation name on their yellow tabs measure 1.7-2.0:1"},
    {7, "", kLowContrast, "", "white shirt numbers on the line-up board's light markers measure 4.3:1"},
    {8, "", kLowContrast, "", "white shirt numbers on the board's light markers measure 4.3:1"},
    {9, "", kLowContrast, "", "the tab heading on its yellow tab (1.7:1) and shirt numbers on light markers (4.3:1)"},
    {10, "", kLowContrast, "", "the tab heading on its yellow tab (1.7:1) and shirt numbers on light markers (4.3:1)"},
    {12, "", kLowContrast, "", "the cup facts in the carousel's light band measure 2.5-4.3:1"},
    {15, "", kLowContrast, "", "the competition settings' labels and values on their light rows measure 1.5-2.1:1"},
    {20, "", kLowContrast, "", "developer menu: its Back label measures 1.4:1"},
    {21, "", kLowContrast, "", "developer menu: light texts on its light list measure 1.2:1"},
    {23, "", kLowContrast, "", "the options' match-length row and page number measure 1.9-3.6:1"},
    {28, "", kLowContrast, "", "the end-of-match question over the match picture measures 3.9:1 in French"},
    {32, "", kLowContrast, "", "GAME OVER over the player picture measures 3.5:1"},
    {34, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {35, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {44, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {45, "", kLowContrast, "", "the host list's CREATE rows measure 4.3:1"},
    {53, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {54, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {55, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {56, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {57, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {58, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {59, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {60, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {61, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {62, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {63, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {64, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {65, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {66, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {67, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {68, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {69, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {73, "", kLowContrast, "", "the page number on its tab measures 1.7:1"},
    {74, "", kLowContrast, "", "the old-style BACK label over the formation board measures 2.9-3.9:1"},
    {76, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {77, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {91, "", kLowContrast, "", "CONTINUE on its lit button measures 4.2-4.4:1"},
    {94, "", kLowContrast, "", "the offer cards and the hero panel behind the first notice are dimmed by it (1.1-4.3:1); the buttons are measured with the notice gone"},
    {99, "", kLowContrast, "", "the club history's season labels measure 3.4:1"},
    {100, "", kLowContrast, "", "the BACK label of the club history page measures 2.6:1"},
    {105, "", kLowContrast, "", "white numbers on the board's light markers measure 4.3:1"},
    {113, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {114, "", kLowContrast, "", "old-style colours (brown title on the dark band, orange command labels on the pitch, cyan on a lit row) under 4.5:1"},
    {120, "", kLowContrast, "", "developer cheat menu: its texts are drawn in the colour of their rows (1.0:1)"},
    {125, "", kLowContrast, "", "the ball row and its NO value in French measure 3.2-4.3:1"},
    {129, "", kLowContrast, "", "the hero's season figures on their light band measure 2.5-4.3:1"},
};
// clang-format on

}  // namespace layoutcheck

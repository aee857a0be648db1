#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

// The texts of the new-system window's fields that the change-key preview reads.
struct ChangeKeyPreviewFields {
    QString minimumPin;   // smallest cut
    QString maximumPin;   // largest cut
    QString increment;    // step between the cuts of one position
    QString numberOfPins; // 4..7
    QString safetyFactor; // largest allowed difference between adjacent cuts
    QString masterKey;    // the theoretical master key
};

// The whole-number values the enumeration runs on: each field's text taken to its whole-number value, and the master
// key's first eight characters read as cuts (a blank, any other non-digit or a missing character reads as 0).
struct ChangeKeyLayout {
    int minimumCut = 0;
    int maximumCut = 0;
    int increment = 0;
    int pins = 0;
    int safetyFactor = 0;
    std::array<int, 8> masterCuts{}; // element 0 = position 1

    static ChangeKeyLayout FromFields(const ChangeKeyPreviewFields& fields);
};

// One combination of cuts as the enumeration places it in a cell of a page.
struct ChangeKeyCell {
    int page = 0; // page number, from 1
    int row = 0;  // cell of the page, 0..103
    int pins = 0;
    std::array<int, 7> cuts{};     // element 0 = position 1
    QChar mark = QLatin1Char(' '); // "*" when two adjacent cuts differ by more than the safety factor
    bool counted = false;          // a usable change key: a change-key cell and no "*"

    // The cut digits followed by the mark, as a page cell carries them.
    QString CutString() const;
};

// A message the preview shows: its text, its title (empty: the program's title) and the field that takes the focus.
struct PreviewMessage {
    QString text;
    QString title;
    QString focusField;
};

struct ChangeKeyPreviewResult {
    // The single-increment limit stopped the preview: the list and the total keep what they showed before.
    bool stopped = false;
    QVector<PreviewMessage> messages; // in the order they show
    QStringList listLines;            // "Page n    = k", one per tallied page
    QString totalLine;                // "Total Usable Change Keys = " and the total, "(first 300 of n pages)" past 300
    int total = 0;
    QVector<int> pageTallies; // usable change keys of pages 1.. (at most MaxPages of them)
    int pageCount = 0;        // every page the entered system has, even beyond the tally

    bool tooManyPages() const;
};

// How many usable change keys each page of a new system would hold. Every combination of cuts that the depths, the
// increment and the master key allow is sorted into a page and a cell of the page by the page cell layout; a page's
// change keys that share no cut with the master key and keep every pair of adjacent cuts within the safety factor
// are counted. Creating a system lays out its rows by the same enumeration.
class ChangeKeyPreview {
public:
    // Pages the preview tallies and a new system may have.
    static constexpr int MaxPages = 300;

    static ChangeKeyPreviewResult Run(const ChangeKeyPreviewFields& fields);

    // Visits, in enumeration order, every combination placed on pages 1..lastPage (page positions changing slowest,
    // the last position fastest); returns the number of pages of the whole system. Work beyond lastPage is only the
    // counting of its pages. Nothing is enumerated for pins outside 4..7, an increment below 1 or depths outside 0..9.
    static int Enumerate(const ChangeKeyLayout& layout, const std::function<void(const ChangeKeyCell&)>& visit,
                         int lastPage = MaxPages);
};

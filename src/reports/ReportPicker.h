#pragma once

#include "common/ReadAgain.h"
#include "platform/WindowRegistry.h"
#include "reports/DoorChartByHardware.h"
#include "reports/DoorsByKeyReport.h"
#include "reports/KeyIssueByDepartment.h"
#include "reports/KeyIssueByUser.h"
#include "reports/KeyIssueChart.h"
#include "reports/PickerLists.h"

#include <QImage>

class PrintedPage;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The frame of the six report pickers: the list of everything that can be reported on (narrowed by the search box),
// the print list of what the operator chose, the buttons that move entries between them, Print, Help and Done. Which
// window it is (hardware types, key users, departments, or the keys of the three key reports) decides its caption,
// lists, help topics and report. Done and the close box hand back to the main page.
class ReportPicker : public RegisteredWindow {
    Q_OBJECT
public:
    explicit ReportPicker(PickerKind kind);

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(bool& cancel) override;

    PickerKind kind() const { return m_kind; }
    // The print list's entries in their order.
    QList<PickerLine> printEntries() const { return m_printList; }

    QLabel* Label1 = nullptr; // caption above the left list
    QLabel* Label2 = nullptr; // "Print Chart"
    QLineEdit* txtSearch = nullptr;
    QListWidget* leftList = nullptr;       // lstAllHardware, lstAllUsers, lstAllDepartments or lstAllKeys
    QListWidget* printList = nullptr;      // lstPrintHardware, lstPrintUsers, lstPrintDepartments or lstPrintKeys
    QListWidget* lstPrint = nullptr;       // hidden work list
    QListWidget* lstSubs = nullptr;        // hidden work lists of the door lists
    QListWidget* lstActiveDoors = nullptr; //
    QPushButton* cmdAddTo = nullptr;
    QPushButton* cmdAddAll = nullptr;
    QPushButton* cmdRemove = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr; // "&Done"
    QPushButton* cmdHelp = nullptr;
    QLabel* picCY = nullptr;     // hidden: the logo the reports print
    QLabel* lblNumber = nullptr; // hardware picker: the count of the selected type
    QLabel* lblType = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblNote = nullptr; // door lists: the note under the lists

public slots:
    void FillAvailableList();
    void AddSelectedToPrintList();
    void cmdAddAll_Click();
    void RemoveFromPrintList();
    void cmdPrint_Click();
    void cmdHelp_Click();
    void cmdCancel_Click();
    void ShowHardwareCount();

private:
    void buildLayout();
    void loadLogo();
    bool readSource();
    // The figure of the notices of the rows the picker lists: it moves when another window changed them.
    quint64 sourceGeneration() const;
    void addEntry(const PickerLine& entry);
    void showPrintList();
    void enablePrinting(bool on);
    bool usesHourglass() const;
    // What the report prints, read anew from the key-system file; false with the reason when it could not be read.
    struct PickerReport {
        DoorChartInput hardware;
        KeyIssueByUserInput users;
        KeyIssueByDepartmentInput departments;
        KeyIssueChartInput chart;
        DoorsByKeyInput doors;
    };
    bool readReport(PickerReport& report, QString& error);
    void printReport(PrintedPage& page, const PickerReport& report) const;

    PickerKind m_kind;
    PickerSource m_source;
    quint64 m_sourceRead = 0;      // sourceGeneration() when m_source was read
    QList<PickerLine> m_available; // every line of the left list, sorted
    QList<PickerLine> m_shown;     // the lines the search leaves
    QList<PickerLine> m_printList;
    QImage m_logo;
    ReadAgain m_reads; // a list that could not be read is read again when the window is next activated
};

// The window names of the six pickers.
QString PickerWindowName(PickerKind kind);

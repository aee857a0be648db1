/*
 * Gathers the key for which a pinning chart is drawn, from one of two sources. The first is the
 * controls of the open main window, read by their object names. When no such window is registered,
 * the key is read from the key-system database at the current system, page and position held in
 * shared state. Both paths fill the same PinningChartKey. The control key is taken from shared
 * state when it is set; only the database path falls back to the stored control-key row.
 */
#include "design/PinningChartSource.h"

#include "common/FixedWidthText.h"
#include "common/PageCellModel.h"
#include "common/PageRows.h"
#include "common/SharedState.h"
#include "common/TableNames.h"
#include "common/TextEncoder.h"
#include "design/FieldValue.h"
#include "platform/MultiLineBox.h"
#include "platform/NameForm.h"
#include "platform/WindowRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTextEdit>
#include <QVariant>

namespace {

// What a control shows: a caption, a typed text or the text of a combo box.
QString shownText(const QWidget& window, const char* name) {
    // A missing control yields an empty text. Otherwise the casts are tried in this order, and any
    // other widget falls back to its "text" property, which is empty when it has none.
    const QWidget* control = window.findChild<QWidget*>(QLatin1String(name));
    if (!control)
        return QString();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return TypedText(plain);
    if (auto* rich = qobject_cast<const QTextEdit*>(control))
        return rich->toPlainText();
    return control->property("text").toString();
}

// DecodeText decodes the stored text in place; when it reports failure, an empty text is returned
// instead of a partly decoded one.
QString decoded(QString stored) {
    return DecodeText(stored) ? stored : QString();
}

QString controlKeyOf(Database& db, int systemNumber) {
    using P = PatternsTable;
    // Rows are sorted by Serial descending, so the control-key row with the highest serial wins.
    // No such row gives an empty text.
    QSqlQuery query = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ? ORDER BY %5 DESC")
                                    .arg(P::Cuts, P::Table, P::SystemNumber, P::Position, P::Serial),
                                {systemNumber, ControlKeyPosition});
    return query.next() ? decoded(query.value(0).toString()) : QString();
}

} // namespace

PinningChartKey ChartKeyFromMainPage(const QWidget& mainPage, const SharedState& shared) {
    PinningChartKey key;
    key.systemName = shownText(mainPage, "lblSystem");
    key.address = shownText(mainPage, "lblAddress");
    key.department = shownText(mainPage, "cmbDepartment");
    key.description = shownText(mainPage, "txtDescription");
    key.keyID = shownText(mainPage, "txtKeyID");
    key.keyWay = shownText(mainPage, "txtKeyway");
    key.cuts = shownText(mainPage, "lblCuts");
    key.pins = IntegerValue(shownText(mainPage, "lblNumofPins"));
    // The system master sits in the top master-level cell, named ChgKey_ followed by 101 + pins;
    // for 5 pins that is ChgKey_106. When that cell is not found, masterCuts stays empty.
    if (const QObject* masterCell = mainPage.findChild<QObject*>(QStringLiteral("ChgKey_%1").arg(101 + key.pins)))
        key.masterCuts = masterCell->property("tag").toString();
    key.controlCuts = shared.ControlKeyCuts;
    return key;
}

PinningChartKey ChartKeyFromKeySystem(SharedState& shared) {
    using K = KeySystemTable;
    PinningChartKey key;
    // Without a database, or without a KeySystem row for the current SystemID, the key comes back
    // with every text empty and 0 pins.
    if (!shared.KeySystemDB)
        return key;
    Database& db = *shared.KeySystemDB;
    QSqlQuery system =
        db.select(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 WHERE %6 = ?")
                      .arg(K::SystemName, K::Address, K::NumberOfPins, K::MasterKey, K::Table, K::SystemID),
                  {shared.CurrentSystemID});
    if (!system.next())
        return key;
    key.systemName = WithoutDirectionControls(system.value(0).toString()); // as names are shown
    key.address = system.value(1).toString();
    key.pins = system.value(2).toInt();
    const QString masterKey = decoded(system.value(3).toString());

    const PageRowsRead read = ReadPageRows(db, shared.CurrentSystemID, shared.CurrentPage, masterKey, key.pins);
    // The page is laid out exactly as the preview places it, so CurrentPosition picks the same
    // cell the operator selected.
    const PageCells cells = PlacePage(read.rows, read.keyDates, shared.CurrentPage, masterKey, key.pins, true);
    // A position outside 0..CellCount-1 leaves the cell texts empty, but the system headings,
    // master and control key are still filled.
    if (shared.CurrentPosition >= 0 && shared.CurrentPosition < CellCount) {
        const PageCell& cell = cells[shared.CurrentPosition];
        // The tag is kept untrimmed because it may end in the safety-factor mark. The other cell
        // texts have their fixed-width trailing blanks trimmed.
        key.cuts = cell.tag;
        key.keyID = TrimTrailingBlanks(cell.label);
        key.keyWay = TrimTrailingBlanks(cell.keyWay);
        key.description = TrimTrailingBlanks(cell.description);
        key.department = TrimTrailingBlanks(cell.department);
    }
    // The top master-level cell of a page holds the system master key.
    key.masterCuts = masterKey;
    key.controlCuts =
        shared.ControlKeyCuts.isEmpty() ? controlKeyOf(db, shared.CurrentSystemID) : shared.ControlKeyCuts;
    return key;
}

PinningChartKey ReadPinningChartKey() {
    // The open main window is preferred; the database is read only when the registry holds no
    // frmMain.
    if (const QWidget* mainPage = WindowRegistry::instance().window(QStringLiteral("frmMain")))
        return ChartKeyFromMainPage(*mainPage, Shared());
    return ChartKeyFromKeySystem(Shared());
}

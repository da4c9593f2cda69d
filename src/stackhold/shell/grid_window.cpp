#include "grid_window.h"

#include "mdi_parent.h"

#include "platform/db/db_error.h"
#include "platform/dialogs/dialogs.h"
#include "shared/program_values.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace folivar::shell {

GridWindow::GridWindow(const GridWindowSpec& spec, QWidget* parent) : ChildWindow(parent), spec_(spec)
{
    setWindowTitle(spec.caption);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->geometry().width(), int(screen->geometry().height() * spec.heightFactor));

    picture1_ = new QWidget(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    grid_ = new QTableView(picture1_);
    grid_->setObjectName(QStringLiteral("TDBGridS1"));
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    grid_->verticalHeader()->setDefaultSectionSize(22);
    grid_->installEventFilter(this);

    // Column 0 of the grid is hidden and holds the main table's first key.
    QList<EditableGridModel::Column> columns;
    const QString mainTable = spec.tables.isEmpty() ? QString() : spec.tables.front().name;
    const QString firstKey = spec.tables.isEmpty() || spec.tables.front().keyFields.isEmpty() ? spec.columns.value(0).field
                                                                                               : spec.tables.front().keyFields.front();
    columns.append({firstKey, QString(), QString()});
    QList<GridColumn> layoutColumns;
    for (const GridWindowColumn& c : spec.columns) {
        const QString table = c.table == QLatin1String("-") ? QString() : (c.table.isEmpty() ? mainTable : c.table);
        columns.append({c.field, c.caption, table, {}, c.format, c.locked});
        layoutColumns.append({c.caption, c.weight, c.field});
    }
    model_ = new EditableGridModel(g().gDB, this);
    model_->setColumns(columns);
    model_->setTables(spec.tables);
    model_->setStoreRule(spec.storeRule);
    model_->setAllowAdd(spec.allowAdd);
    model_->setAllowDelete(spec.allowDelete);
    model_->setStatement(spec.statement, spec.values);
    connect(model_, &EditableGridModel::rowStored, this, &GridWindow::afterStore);

    layout_ = MakeGridLayout(grid_, layoutColumns, spec.place);
    LayoutGrid(layout_);
    grid_->setModel(model_);
    OnGridHeaderClicked(layout_, this, [this](int column, const QString&) {
        if (spec_.headersSort)
            sortByColumn(column);
    });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex& before) {
                if (!model_->setCurrentRow(now.row()) && before.isValid())
                    grid_->selectionModel()->setCurrentIndex(before, QItemSelectionModel::NoUpdate);
            });

    try {
        model_->select();
        if (!spec.report.isEmpty())
            g().gCurrentReportFile = spec.report;
        loaded_ = true;
    } catch (const db::DbError& e) {
        dialogs::msgBox(QStringLiteral("There was an error accessing the database \r\n") + e.text(), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical);
    }
    LayoutGrid(layout_);
    setWindowState(Qt::WindowMaximized);
}

void GridWindow::setHook(EditableGridModel::Hook hook)
{
    model_->setHook(std::move(hook));
}

bool GridWindow::showStatement(const QString& sql, const QVariantList& values)
{
    model_->setStatement(sql, values);
    return refresh();
}

bool GridWindow::refresh()
{
    return model_->requery();
}

void GridWindow::sortByColumn(int column)
{
    const QString field = layout_.fieldOf(column);
    if (field.isEmpty())
        return;
    const QString sql = spec_.sortStatement ? spec_.sortStatement(field)
                                            : spec_.statement + QStringLiteral(" ORDER BY ") + field;
    showStatement(sql, spec_.values);
}

QMenu* GridWindow::popupMenu()
{
    if (!popup_) {
        popup_ = new QMenu(this);
        popup_->setObjectName(QStringLiteral("mnuPopup"));
    }
    return popup_;
}

QWidget* GridWindow::buttonPanel()
{
    if (!picture2_) {
        picture2_ = new QWidget(this);
        picture2_->setObjectName(QStringLiteral("Picture2"));
        auto* buttons = new QHBoxLayout(picture2_);
        buttons->addStretch();
    }
    return picture2_;
}

void GridWindow::activated()
{
    MDIParent* main = MDIParent::instance();
    if (!main)
        return;
    main->setButtonVisible(MDIParent::Exit, true);
    const bool report = !spec_.report.isEmpty();
    main->setButtonVisible(MDIParent::Preview, report);
    main->setButtonVisible(MDIParent::Print, report);
    main->setButtonVisible(MDIParent::Filter, spec_.showFilter);
}

void GridWindow::afterStore()
{
    switch (spec_.afterStore) {
    case GridWindowSpec::AfterStore::Nothing:
        break;
    case GridWindowSpec::AfterStore::FirstColumnAndFocus:
        grid_->setCurrentIndex(model_->index(grid_->currentIndex().row(), 1));
        grid_->setFocus();
        break;
    case GridWindowSpec::AfterStore::FocusGrid:
        grid_->setFocus();
        break;
    }
}

void GridWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    if (picture2_)
        picture2_->setGeometry(0, height() - 48, width(), 48);
    LayoutGrid(layout_);
}

void GridWindow::closeEvent(QCloseEvent* event)
{
    model_->close();
    if (spec_.disableOnUnload)
        setEnabled(false);
    event->accept();
}

bool GridWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            const int row = grid_->currentIndex().row();
            if (row >= 0 && row < model_->dataRowCount())
                model_->deleteRow(row);
            return true;
        }
    }
    if (watched == grid_ && event->type() == QEvent::ContextMenu && popup_) {
        popup_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace folivar::shell

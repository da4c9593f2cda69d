/*
 * Builds the request dialog as three stacked bands and moves values between its boxes and the
 * engine. Each showing runs activate(), which takes the field, terms and mode from the engine.
 * Choosing an option writes seField back at once, while the terms, lists, location and publication
 * type go over when Search is pressed. The basic buttons work by checking the matching option, so
 * both modes share one path to the field. Search and Cancel both end in accept(), so the outcome
 * lies in the engine and not in the dialog's result code.
 */
#include "search_request.h"

#include "search/engine/engine.h"
#include "search/engine/record_pictures.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace folivar {

namespace {

// Sizes as designed, in pixels at 15 twips a pixel.
constexpr int kWidth = 542, kTopBand = 241, kMiddleBand = 145, kBottomBand = 76;
// 241 + 145 + 76 = 462 pixels; basic mode drops the middle band and leaves 317.
constexpr int kFullHeight = kTopBand + kMiddleBand + kBottomBand;

QLabel* stepLabel(const QString& text, QWidget* parent, bool blue = true)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    if (blue)
        label->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    return label;
}

// The options by column, in their places on the panel.
const std::vector<std::vector<std::pair<int, const char*>>> optionColumns{
    {{0, "Complete Catalog"}, {1, "Title and Responsibilities"}, {2, "Notes"}, {4, "Variant Titles"}, {3, "Linking entries"},
     {5, "Subject Analysis"}, {6, "Intellectual Responsibilities"}, {7, "Agency Information"}, {8, "Local Use"}},
    {{9, "Complete Authorities"}, {10, "Persons"}, {11, "Subjects"}, {12, "Titles"}, {13, "Corporates"}, {14, "Keyword"},
     {15, "Series"}, {16, "Publishers"}},
    {{17, "ISBN"}, {18, "Dewey"}},
};

// `index` gives the button's object name and its slot in basicButtons_, `option` the field it
// selects and `match` the row it sets in the match list. A button's position in basicButtons can
// differ from its `index`: the second from the left has index 2.
struct BasicButton {
    int index;  // SSCommand1(index)
    const char* caption;
    int option;
    int match;
};
// Left to right.
const std::vector<BasicButton> basicButtons{
    {0, "&1. Title", 1, 0}, {2, "&2. Authors", 10, 2}, {1, "&3. Subject", 11, 2}, {3, "&4. Class", 14, 2}};

} // namespace

SearchRequest::SearchRequest(cSearchEngine& engine, const std::vector<search::PublicationType>& types, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), engine_(engine)
{
    setObjectName(QStringLiteral("SearchRequest"));
    setWindowTitle(QStringLiteral("Search Request"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    topBand_ = new QWidget(this);
    topBand_->setObjectName(QStringLiteral("Picture1(0)"));
    topBand_->setFixedHeight(kTopBand);
    middleBand_ = new QWidget(this);
    middleBand_->setObjectName(QStringLiteral("Picture1(1)"));
    middleBand_->setFixedHeight(kMiddleBand);
    auto* bottomBand = new QWidget(this);
    bottomBand->setObjectName(QStringLiteral("Picture1(2)"));
    bottomBand->setFixedHeight(kBottomBand);
    layout->addWidget(topBand_);
    layout->addWidget(middleBand_);
    layout->addWidget(bottomBand);
    buildTopBand(topBand_);
    buildMiddleBand(middleBand_, types);
    buildBottomBand(bottomBand);

    // The lists have rows only after buildMiddleBand(), so their values are set here. These three
    // engine values are read at no other time; later showings start from what the boxes hold.
    combine_->setCurrentIndex(engine_.seBinary);
    match_->setCurrentIndex(engine_.seMatch);
    location_->setText(engine_.seLocn);
    // As designed, or wider where the captions of the bands need it.
    const int width = std::max({kWidth, middleBand_->minimumSizeHint().width(), bottomBand->minimumSizeHint().width()});
    // The top band has no layout, so its children are placed by hand once the final width is
    // known.
    placeTopBand(width);
    setFixedSize(width, kFullHeight);
    middleBand_->hide();
}

void SearchRequest::buildTopBand(QWidget* band)
{
    auto* picture = new QLabel(band);
    picture->setObjectName(QStringLiteral("Image1(8)"));
    picture->setPixmap(QPixmap::fromImage(search::RecordTypePicture(9)));
    picture->setGeometry(8, 8, 32, 32);

    basicPanel_ = new QFrame(band);
    basicPanel_->setObjectName(QStringLiteral("SSPanel1"));
    auto* basicLayout = new QVBoxLayout(basicPanel_);
    basicLayout->addWidget(stepLabel(QStringLiteral("Step 1. What would you like to search by ? Click one of the buttons"), basicPanel_));
    auto* buttonRow = new QHBoxLayout;
    // Sized beforehand because the slots are filled by `index`, which runs 0, 2, 1, 3 from left to
    // right.
    basicButtons_.resize(basicButtons.size());
    for (std::size_t i = 0; i < basicButtons.size(); ++i) {
        const BasicButton& b = basicButtons[i];
        auto* button = new QPushButton(QString::fromLatin1(b.caption), basicPanel_);
        button->setObjectName(QStringLiteral("SSCommand1(%1)").arg(b.index));
        button->setCheckable(true);
        // Otherwise a button holding the focus would take Enter away from Search, the default
        // button.
        button->setAutoDefault(false);
        button->setMinimumHeight(80);
        basicButtons_[std::size_t(b.index)] = button;
        buttonRow->addWidget(button);
        // Passes the position from the left, not `index`, because clickBasicButton() looks the
        // button up in basicButtons.
        connect(button, &QPushButton::clicked, this, [this, i] { clickBasicButton(int(i)); });
    }
    basicLayout->addLayout(buttonRow);

    optionPanel_ = new QWidget(band);
    optionPanel_->setObjectName(QStringLiteral("Picture2"));
    auto* optionLayout = new QVBoxLayout(optionPanel_);
    optionLayout->setContentsMargins(0, 0, 0, 0);
    optionLayout->addWidget(stepLabel(QStringLiteral("Step 1. What would you like to search by ? Click one of the options"), optionPanel_));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(0);
    options_ = new QButtonGroup(this);
    // Option numbers 0 to 18 serve as positions here, as button ids and as values of seField. An
    // option with a higher number needs a larger size here.
    optionButtons_.resize(19);
    for (std::size_t column = 0; column < optionColumns.size(); ++column) {
        for (std::size_t row = 0; row < optionColumns[column].size(); ++row) {
            const auto& [index, caption] = optionColumns[column][row];
            auto* option = new QRadioButton(QString::fromLatin1(caption), optionPanel_);
            option->setObjectName(QStringLiteral("Option1(%1)").arg(index));
            // Indents the single fields below the two "Complete" options that head the first two
            // columns.
            if (row > 0 && column < 2)
                option->setStyleSheet(QStringLiteral("margin-left: 12px;"));
            options_->addButton(option, index);
            optionButtons_[std::size_t(index)] = option;
            grid->addWidget(option, int(row), int(column));
            // The signal also comes from the option being switched off, so only the one going on
            // is acted upon. Checking an option that is already checked sends no signal.
            connect(option, &QRadioButton::toggled, this, [this, index = index](bool on) {
                if (on)
                    chooseOption(index);
            });
        }
    }
    optionLayout->addLayout(grid);
    optionPanel_->hide();
    {
        // Without the block this first check would run chooseOption(), which would overwrite the
        // engine's seField with 0 and use the terms box and both lists before they are created.
        const QSignalBlocker asDesigned(optionButtons_[0]);
        optionButtons_[0]->setChecked(true);
    }

    step2_ = stepLabel(QStringLiteral("Step 2. Enter the terms for which you are searching"), band);
    terms_ = new QLineEdit(band);
    terms_->setObjectName(QStringLiteral("Text1"));
    // Longer text is cut to 50 characters, also when activate() puts it in from seTerm.
    terms_->setMaxLength(50);
}

// The top band's panels, the step 2 caption and the terms box span the
// window's width.
void SearchRequest::placeTopBand(int width)
{
    // Both panels start at the same corner because one is hidden while the other shows. At the
    // designed width of 542 each is 486 pixels wide.
    basicPanel_->setGeometry(48, 4, width - 56, 150);
    optionPanel_->setGeometry(48, 4, width - 56, 170);
    step2_->setGeometry(48, 178, width - 56, 20);
    terms_->setGeometry(48, 202, width - 64, 26);
}

void SearchRequest::buildMiddleBand(QWidget* band, const std::vector<search::PublicationType>& types)
{
    auto* grid = new QGridLayout(band);
    grid->addWidget(stepLabel(QStringLiteral("How would you like the search to use these terms ?"), band, false), 0, 0);
    combine_ = new QComboBox(band);
    combine_->setObjectName(QStringLiteral("Combo1(0)"));
    // The row number is the value given to the engine: 0 for any term, 1 for all terms. Reordering
    // the rows would change what a search does.
    combine_->addItems({QStringLiteral("Find any one of these terms"), QStringLiteral("Find containing all of these terms only ")});
    grid->addWidget(combine_, 1, 0);
    grid->addWidget(stepLabel(QStringLiteral("How would you like to match these terms ?"), band, false), 0, 1);
    match_ = new QComboBox(band);
    match_->setObjectName(QStringLiteral("Combo1(1)"));
    // The rows keep the order of MatchKind, since the row number itself goes to the engine as the
    // match value.
    match_->addItems({QStringLiteral("Match the whole term/s only"), QStringLiteral("Match the start of the term/s"),
                      QStringLiteral("Match any part of the term/s")});
    grid->addWidget(match_, 1, 1);
    grid->addWidget(stepLabel(QStringLiteral("Location"), band, false), 2, 0);
    location_ = new QLineEdit(band);
    location_->setObjectName(QStringLiteral("LocationCode"));
    grid->addWidget(location_, 3, 0);
    grid->addWidget(stepLabel(QStringLiteral("Publication Type"), band, false), 2, 1);
    pubTypes_ = new QComboBox(band);
    pubTypes_->setObjectName(QStringLiteral("DBCombo1"));
    // The user sees the description; the code travels along as item data, which search() reads
    // back.
    for (const search::PublicationType& type : types)
        pubTypes_->addItem(type.description, type.code);
    // A list selects its first item when it is filled, so the choice is cleared again. With no
    // choice made, search() sends an empty code.
    pubTypes_->setCurrentIndex(-1);
    grid->addWidget(pubTypes_, 3, 1);
}

void SearchRequest::buildBottomBand(QWidget* band)
{
    auto* layout = new QVBoxLayout(band);
    layout->addWidget(stepLabel(QStringLiteral("Step 3. Select one of the buttons"), band));
    auto* row = new QHBoxLayout;
    auto* searchButton = new QPushButton(QStringLiteral("&Search"), band);
    searchButton->setObjectName(QStringLiteral("Command1(0)"));
    searchButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), band);
    cancelButton->setObjectName(QStringLiteral("Command1(1)"));
    cancelButton->setAutoDefault(false);
    modeButton_ = new QPushButton(QStringLiteral("&Advanced Mode"), band);
    modeButton_->setObjectName(QStringLiteral("Command1(2)"));
    modeButton_->setAutoDefault(false);
    row->addWidget(searchButton);
    row->addWidget(cancelButton);
    row->addStretch();
    row->addWidget(modeButton_);
    layout->addLayout(row);
    connect(searchButton, &QPushButton::clicked, this, &SearchRequest::search);
    connect(cancelButton, &QPushButton::clicked, this, &SearchRequest::cancel);
    connect(modeButton_, &QPushButton::clicked, this, &SearchRequest::switchMode);
}

// Runs whenever an option becomes checked, whether by the user, a basic button or activate(). The
// old field moves to seLastField before the new one replaces it. Both lists are then reset: to all
// terms, and to the whole term for fields 0 to 8 or any part from 9 up, so Persons (10) gets row
// 2. A caller that wants another match row must set it afterwards.
void SearchRequest::chooseOption(int field)
{
    engine_.seLastField = engine_.seField;
    engine_.seField = qint16(field);
    combine_->setCurrentIndex(1);
    match_->setCurrentIndex(field <= 8 ? 0 : 2);
    terms_->setFocus();
}

void SearchRequest::clickBasicButton(int button)
{
    const BasicButton& chosen = basicButtons[std::size_t(button)];
    // When this changes the checked option, chooseOption() sets the field and the lists. When the
    // option was checked already nothing runs, which is why both lists are set again below.
    optionButtons_[std::size_t(chosen.option)]->setChecked(true);
    // The buttons are checkable but belong to no exclusive group, so the others are released by
    // hand. This also presses the chosen one down again after a second click has toggled it off.
    for (QPushButton* b : basicButtons_)
        b->setChecked(b == basicButtons_[std::size_t(chosen.index)]);
    combine_->setCurrentIndex(1);
    match_->setCurrentIndex(chosen.match);
}

void SearchRequest::activate()
{
    // A field outside 0 to 18 leaves the present option checked. If the option does change,
    // chooseOption() runs with the number seField already holds, so seLastField ends up equal to
    // it.
    if (engine_.seField >= 0 && engine_.seField < qint16(optionButtons_.size()))
        optionButtons_[std::size_t(engine_.seField)]->setChecked(true);
    terms_->setText(engine_.seTerm.trimmed());
    terms_->setFocus();
    // The publication type of the last request is dropped only when a new search comes without
    // terms; otherwise it stays as the user left it.
    if (engine_.seNewSearch && engine_.seTerm.isEmpty()) {
        terms_->clear();
        pubTypes_->setCurrentIndex(-1);
    }
    if (engine_.seAdvanced) {
        showAdvancedMode();
        modeButton_->setText(QStringLiteral("Return to &Basic Mode"));
        // Leaves before the basic-button step below, which would replace the field and the list
        // rows.
        return;
    }
    showBasicMode();
    modeButton_->setText(QStringLiteral(" << &Advanced Mode"));
    // These are positions from the left, not fields: field 6 presses Authors and so moves the
    // search to field 10, field 9 presses Subject and moves it to 11, and every other field
    // presses Title, field 1.
    const int button = engine_.seField == 6 ? 1 : engine_.seField == 9 ? 2 : 0;
    clickBasicButton(button);
}

void SearchRequest::showBasicMode()
{
    optionPanel_->hide();
    setFixedHeight(kFullHeight - kMiddleBand);
    middleBand_->hide();
    basicPanel_->show();
}

void SearchRequest::showAdvancedMode()
{
    basicPanel_->hide();
    optionPanel_->show();
    middleBand_->show();
    setFixedHeight(kFullHeight);
}

// Changes only the mode and the layout. The field and the rows of both lists stay as they are, so
// a choice made in one mode carries over into the other.
void SearchRequest::switchMode()
{
    engine_.seAdvanced = !engine_.seAdvanced;
    setWindowState(Qt::WindowNoState);
    if (engine_.seAdvanced) {
        showAdvancedMode();
        modeButton_->setText(QStringLiteral(" Return to &Basic Mode"));
        setWindowTitle(QStringLiteral("Advanced Search Request"));
    } else {
        showBasicMode();
        modeButton_->setText(QStringLiteral("&Advanced Mode "));
        setWindowTitle(QStringLiteral("Basic Search Request"));
    }
    if (terms_->isVisible())
        terms_->setFocus();
}

// Hidden boxes are read too, so a location or publication type set in advanced mode is still sent
// after a switch to basic mode. The field is not among the values, because chooseOption() has
// already written it to the engine.
void SearchRequest::search()
{
    const int type = pubTypes_->currentIndex();
    engine_.requestSearch({terms_->text(), qint16(combine_->currentIndex()), qint16(match_->currentIndex()), location_->text(),
                           type < 0 ? QString() : pubTypes_->itemData(type).toString()});
    accept();
}

void SearchRequest::cancel()
{
    engine_.requestCancel();
    // reject() does nothing in this class, so Cancel has to end the modal showing with accept() as
    // well.
    accept();
}

void SearchRequest::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    activate();
}

// The inherited version would hide the window on Esc without telling the engine, leaving the
// request neither sent nor cancelled.
void SearchRequest::reject() {}

} // namespace folivar

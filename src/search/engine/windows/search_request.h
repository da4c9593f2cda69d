#pragma once

#include "search/engine/publication_types.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace folivar {

class cSearchEngine;

// The search request window: what to search (four large buttons in basic
// mode, nineteen options in advanced mode), the terms, and in advanced mode
// how the terms combine and match and the location and publication-type
// filters. It reads its starting state from the engine each time it is
// shown and writes the request back on Search; it is hidden, never closed,
// between requests, so every box keeps its value.
class SearchRequest final : public QDialog {
    Q_OBJECT
public:
    // Loads the window: fills the two lists from the engine's any/all and
    // match values, the location from seLocn, and the publication types.
    SearchRequest(cSearchEngine& engine, const std::vector<search::PublicationType>& types, QWidget* parent = nullptr);

    // Reads the engine's values into the window (each time it is shown).
    void activate();

protected:
    void showEvent(QShowEvent* event) override;
    // Esc does nothing; Search and Cancel are the only ways out.
    void reject() override;

private:
    void buildTopBand(QWidget* band);
    void buildMiddleBand(QWidget* band, const std::vector<search::PublicationType>& types);
    void buildBottomBand(QWidget* band);
    void placeTopBand(int width);
    void chooseOption(int field);
    void clickBasicButton(int button);
    void switchMode();
    void showBasicMode();
    void showAdvancedMode();
    void search();
    void cancel();

    cSearchEngine& engine_;
    QWidget* topBand_ = nullptr;
    QWidget* middleBand_ = nullptr;
    QFrame* basicPanel_ = nullptr;
    QWidget* optionPanel_ = nullptr;
    QLabel* step2_ = nullptr;
    QButtonGroup* options_ = nullptr;
    std::vector<QRadioButton*> optionButtons_;
    std::vector<QPushButton*> basicButtons_;
    QLineEdit* terms_ = nullptr;
    QComboBox* combine_ = nullptr;
    QComboBox* match_ = nullptr;
    QLineEdit* location_ = nullptr;
    QComboBox* pubTypes_ = nullptr;
    QPushButton* modeButton_ = nullptr;
};

} // namespace folivar

#pragma once

#include "ledger/store/SortSpec.h"

#include <QFrame>
#include <array>

class NoWheelComboBox;
class Settings;

// The ledger's sort panel: four keys from the left, each a field box and a direction box, then
// "重设" and a close button. Every choice is stored at once under order_str1..4 and order1..4.
class SortPanel : public QFrame
{
    Q_OBJECT
public:
    explicit SortPanel(Settings& settings, QWidget* parent = nullptr);

    // Selects the stored choices; a stored text that is no item leaves its box without a selection.
    void loadSettings();
    // The order the boxes show.
    SortSpec sort() const;

signals:
    // The user changed a key or reset them; the choice is stored already.
    void sortChanged();
    // The settings refused the choice; the database knows why.
    void notStored();
    void closeRequested();

private:
    void reset();
    void selectText(NoWheelComboBox* box, const QString& text);

    Settings& m_settings;
    std::array<NoWheelComboBox*, SortSpec::keyCount> m_fields{};
    std::array<NoWheelComboBox*, SortSpec::keyCount> m_directions{};
};

#pragma once

#include <QDialog>

#include <optional>

class QGroupBox;
class QPushButton;
class QRadioButton;

// The chart chooser, opened modally by the chart button of the main window.
class frmMelyGrafikon : public QDialog {
    Q_OBJECT
public:
    explicit frmMelyGrafikon(QWidget *mainWindow);

    // Opens the chooser modally over the main window: 1 to 7 for the chart
    // shown with "Megjelenít", 0 after "Mégsem", nothing when it was closed
    // another way (Escape, the window's close button).
    static std::optional<int> ask(QWidget *mainWindow);
    std::optional<int> choice() const { return m_choice; }

    // Places the window relative to the main window.
    void Form_Load();

    QGroupBox *Frame1 = nullptr;
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
    QRadioButton *Option4 = nullptr;
    QRadioButton *Option5 = nullptr;
    QRadioButton *Option6 = nullptr;
    QRadioButton *Option7 = nullptr;
    QPushButton *cmdMegjelenit = nullptr;
    QPushButton *cmdMegsem = nullptr;

public slots:
    void cmdMegjelenit_Click();
    void cmdMegsem_Click();

private:
    QRadioButton *option(int i) const; // from 0
    QWidget *m_main;
    std::optional<int> m_choice;
};

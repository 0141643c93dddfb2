#include "config/frmconfigure.h"

#include "config/configlogic.h"
#include "platform/core/runtimeerror.h"
#include "platform/formkit.h"
#include "platform/units.h"
#include "settings/settingskeys.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

#include <initializer_list>

// The dialog's load: each value in turn, raising the handlers its change
// raises, then the states that follow from the values.

namespace {

constexpr auto DialogReader = settings::Reader::SettingsDialog;

// A check box takes its stored value; a change raises its Click.
void loadCheckBox(QCheckBox *box, const settings::Key &key)
{
    const QString stored = settings::readText(key, DialogReader);
    const std::int16_t value = settings::toInt16(key, stored);
    bool checked = false;
    settings::useSetting(key, stored, [&] { checked = configlogic::checkBoxValue(value); });
    box->setChecked(checked);
}

// A scroll bar takes its stored value; a change raises its Change. A value
// outside the bar's range is an invalid property value.
void loadScrollBar(QScrollBar *bar, const settings::Key &key)
{
    const QString stored = settings::readText(key, DialogReader);
    const std::int16_t value = settings::toInt16(key, stored);
    settings::useSetting(key, stored, [&] {
        if (value < bar->minimum() || value > bar->maximum())
            throw rt::RuntimeError(rt::ErrInvalidPropertyValue);
    });
    bar->setValue(value);
}

// Selecting raises the option's Click; false clears it and raises nothing.
void loadOption(QRadioButton *option, const settings::Key &key)
{
    forms::setOption(option, settings::readBoolean(key, DialogReader));
}

} // namespace

void frmConfigure::Form_Load()
{
    setWindowTitle(design().caption);
    loadValues();
    showLoadedStates();
}

// Each value in turn; the handlers its change raises run as it is set.
void frmConfigure::loadValues()
{
    using namespace settings;
    loadCheckBox(chkGradOn, GradOn);
    loadScrollBar(HScroll1, FireGradInterval);
    txtRed->setText(readText(RedLevel, DialogReader));
    txtGreen->setText(readText(GreenLevel, DialogReader));
    txtBlue->setText(readText(BlueLevel, DialogReader));
    loadScrollBar(hscRed, RedLevel);
    loadScrollBar(hscGreen, GreenLevel);
    loadScrollBar(hscBlue, BlueLevel);
    loadScrollBar(hscMovingFrameSpeed, MovingMovieSpeed);
    txtFireGradient->setText(readText(FireGradInterval, DialogReader));
    loadOption(optAbsoluteFullScreenVideo, AbsoluteFullScreenDisplayMode);
    loadOption(optFullScreen, FullScreenDisplayMode);
    loadOption(optSmallMovingFrames, SmallMovingFramesMode);
    loadCheckBox(chkFloatingMovie, MovieWillFloat);
    loadCheckBox(chkTrails, PictureTrails);
    loadOption(optDisplayPropertiesMovieON, DisplayPropertiesMovieON);
    loadOption(optMovieOFF, DisplayPropertiesMovieOFF);
    loadOption(optOneHalf, OneHalfScreenDisplayMode);
    loadOption(optOneFourth, OneFourthScreenDisplayMode);
    loadOption(optOneSixteenth, OneSixteenthScreenDisplayMode);
    loadCheckBox(chkScrollTheTitleBar, ScrollTheTitleBar);
    loadOption(optSingleFile, PlaySingleFile);
    loadOption(optMultipleFiles, PlayMultipleFiles);
}

// Captions and the states of the gradient and floating boxes from the
// values loaded, whatever the handlers did on the way.
void frmConfigure::showLoadedStates()
{
    showTitleBarCaption();
    showTrailsCaption();

    if (optFullScreen->isChecked())
        chkGradOn->setEnabled(true);
    if (optAbsoluteFullScreenVideo->isChecked())
        chkGradOn->setEnabled(false);
    if (chkGradOn->isChecked()) {
        chkGradOn->setText(QStringLiteral("Gradient Background is ON"));
        for (QScrollBar *bar : {HScroll1, hscRed, hscGreen, hscBlue})
            enableAndShow(bar, true);
    } else {
        chkGradOn->setText(QStringLiteral("Gradient background is OFF"));
        showGradientControls(false);
        chkTrails->hide();
    }

    showFloatingCaption();
    if (!chkFloatingMovie->isChecked()) {
        Label2->setEnabled(false);
        enableAndShow(chkTrails, false);
    } else {
        chkTrails->show();
    }
    if (!chkGradOn->isChecked())
        chkTrails->hide();
    if (optAbsoluteFullScreenVideo->isChecked() || optFullScreen->isChecked()) {
        for (QWidget *floating : std::initializer_list<QWidget *>{chkFloatingMovie, chkTrails, hscMovingFrameSpeed, Label2})
            floating->hide();
    }

    setIntervalBoxWidth(configlogic::WideIntervalBox);
    layout()->activate();
    rt::centreOnScreen(this);
    showIntervalInSeconds();
}

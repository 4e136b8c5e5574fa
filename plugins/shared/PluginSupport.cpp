#include "plugins/shared/PluginSupport.h"

#include "common/settings/InstallSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstdio>

namespace pel::plugins {

bool isAccessCode(const com::Variant& secId)
{
    return secId.isString() && secId.toString() == common::PluginAccessCode();
}

std::vector<std::string> langTexts(const com::Variant& langPack)
{
    if (!langPack.isArray())
        return {};
    return langPack.toStringArray();
}

std::string versionText(int major, int minor, int revision)
{
    char revisionText[16];
    std::snprintf(revisionText, sizeof revisionText, "%03d", revision);
    return std::to_string(major) + "." + std::to_string(minor) + "." + revisionText;
}

void CenterForm(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect frame = window->frameGeometry();
    window->move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

void showModeless(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace pel::plugins

/*
 * Gives PictureButton an accessibility interface of its own, so that a screen reader treats it as
 * a push button whose press action emits pressed(). A factory that Qt consults for each accessible
 * object supplies this interface. The factory is installed the first time any PictureButton is
 * constructed.
 */
#include "backup/PictureButton.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// A label is static text to a screen reader; this one is a button.
class AccessiblePictureButton : public QAccessibleWidget
{
public:
    explicit AccessiblePictureButton(PictureButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<PictureButton *>(widget())->press();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface *accessiblePictureButton(const QString &className, QObject *object)
{
    // Qt calls the factory for every object it makes accessible; returning nullptr for anything
    // else lets Qt's other factories and defaults handle it.
    if (className == QLatin1String("PictureButton") && object && object->isWidgetType())
        return new AccessiblePictureButton(static_cast<PictureButton *>(object));
    return nullptr;
}

} // namespace

PictureButton::PictureButton(QWidget *parent)
    : QLabel(parent)
{
    // A function-local static is initialised only once, so the factory is installed a single time
    // however many buttons are built.
    static const bool installed = [] {
        QAccessible::installFactory(accessiblePictureButton);
        return true;
    }();
    Q_UNUSED(installed);
}

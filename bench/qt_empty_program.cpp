// The yardstick of the cart link's hand-over: a program that links Qt Widgets and returns at once.
#include <QWidget>

int main() {
    // Refer to the Widgets library so that the loader maps it, as it maps it for cartlink.
    const volatile void* widgets = &QWidget::staticMetaObject;
    return widgets ? 0 : 1;
}

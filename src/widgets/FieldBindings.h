#pragma once

#include "core/NamedFields.h"
#include "widgets/Controls.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

// One table binding a window's boxes, by object name, to the fields of the
// struct the window keeps them in: `read` copies every box into its field,
// `show` every field back into its box. Writing a box starts no change
// handling, and an invalid date leaves the date box as it is. A figure is
// held as a number: an optional one is none for an empty box, and a text
// that is no number reads as NaN (Controls::typedFigure; a plain double
// reads an empty box as 0); a typed figure shows as Controls::showFigure
// shows it, leaving what is being typed alone, and a worked-out one by its
// binding's `shown` text. A new field of a line is one row here, never a
// line in a read and a show function; a field the struct holds by name
// (`Named`, in its NamedFields) is one row its policy adds.
template<typename Entry>
class FieldBindings
{
public:
    // A field held by its column's name: a figure, or a text.
    struct Named
    {
        NamedFields Entry::*fields;
        QString key;
        bool figure = false;
    };
    using Member = std::variant<QString Entry::*, QDate Entry::*, std::optional<double> Entry::*,
                                double Entry::*, Named>;
    // How a worked-out figure shows, from the whole entry (its places may
    // follow another field).
    using Shown = QString (*)(const Entry &entry, double figure);
    struct Binding
    {
        QString name;
        Member member;
        Shown shown = nullptr;
    };

    FieldBindings(std::initializer_list<Binding> bindings) : m_bindings(bindings) {}

    // One more row, before the boxes are attached.
    void add(Binding binding) { m_bindings.push_back(std::move(binding)); }

    // Finds each named box through `find` (a window's box by its name).
    void attach(const std::function<QWidget *(const QString &)> &find)
    {
        m_boxes.clear();
        for (const Binding &binding : m_bindings)
            m_boxes.push_back(find(binding.name));
    }

    void read(Entry &entry) const
    {
        for (std::size_t i = 0; i < m_bindings.size(); ++i) {
            QWidget *box = m_boxes[i];
            if (const auto *day = std::get_if<QDate Entry::*>(&m_bindings[i].member)) {
                entry.*(*day) = static_cast<QDateEdit *>(box)->date();
                continue;
            }
            if (const auto *figure = std::get_if<std::optional<double> Entry::*>(&m_bindings[i].member)) {
                entry.*(*figure) = Controls::typedFigure(static_cast<QLineEdit *>(box));
                continue;
            }
            if (const auto *figure = std::get_if<double Entry::*>(&m_bindings[i].member)) {
                entry.*(*figure) = Controls::typedFigure(static_cast<QLineEdit *>(box)).value_or(0);
                continue;
            }
            if (const auto *named = std::get_if<Named>(&m_bindings[i].member)) {
                FieldValue &value = (entry.*(named->fields))[named->key];
                if (named->figure) {
                    value = Controls::typedFigure(static_cast<QLineEdit *>(box));
                } else {
                    QString text;
                    readText(box, text);
                    value = text;
                }
                continue;
            }
            readText(box, entry.*std::get<QString Entry::*>(m_bindings[i].member));
        }
    }

    void show(const Entry &entry) const
    {
        for (std::size_t i = 0; i < m_bindings.size(); ++i) {
            QWidget *box = m_boxes[i];
            if (const auto *day = std::get_if<QDate Entry::*>(&m_bindings[i].member)) {
                Controls::quietly(static_cast<QDateEdit *>(box), entry.*(*day));
                continue;
            }
            if (const auto *figure = std::get_if<std::optional<double> Entry::*>(&m_bindings[i].member)) {
                showFigure(entry, static_cast<QLineEdit *>(box), entry.*(*figure), m_bindings[i].shown);
                continue;
            }
            if (const auto *figure = std::get_if<double Entry::*>(&m_bindings[i].member)) {
                showFigure(entry, static_cast<QLineEdit *>(box), entry.*(*figure), m_bindings[i].shown);
                continue;
            }
            if (const auto *named = std::get_if<Named>(&m_bindings[i].member)) {
                // A field the entry does not hold shows empty.
                const FieldValue value = (entry.*(named->fields)).value(named->key);
                if (named->figure) {
                    const auto *figure = std::get_if<std::optional<double>>(&value);
                    showFigure(entry, static_cast<QLineEdit *>(box),
                               figure ? *figure : std::nullopt, m_bindings[i].shown);
                } else {
                    const auto *text = std::get_if<QString>(&value);
                    showText(box, text ? *text : QString());
                }
                continue;
            }
            showText(box, entry.*std::get<QString Entry::*>(m_bindings[i].member));
        }
    }

    // Every box but a date emptied, as a document with nothing typed shows.
    void clear() const
    {
        for (QWidget *box : m_boxes) {
            if (auto *combo = qobject_cast<QComboBox *>(box))
                Controls::quietly(combo, QString());
            else if (auto *edit = qobject_cast<QLineEdit *>(box))
                Controls::quietly(edit, QString());
            else if (auto *label = qobject_cast<QLabel *>(box))
                label->clear();
        }
    }

private:
    // The text of a combo, a text box or a label; `text` stays for any
    // other box.
    static void readText(QWidget *box, QString &text)
    {
        if (auto *combo = qobject_cast<QComboBox *>(box))
            text = combo->currentText();
        else if (auto *edit = qobject_cast<QLineEdit *>(box))
            text = edit->text();
        else if (auto *label = qobject_cast<QLabel *>(box))
            text = label->text();
    }

    static void showText(QWidget *box, const QString &text)
    {
        if (auto *combo = qobject_cast<QComboBox *>(box))
            Controls::quietly(combo, text);
        else if (auto *edit = qobject_cast<QLineEdit *>(box))
            Controls::quietly(edit, text);
        else if (auto *label = qobject_cast<QLabel *>(box))
            label->setText(text);
    }

    static void showFigure(const Entry &entry, QLineEdit *box, std::optional<double> figure,
                           Shown shown)
    {
        if (shown)
            Controls::quietly(box, figure ? shown(entry, *figure) : QString());
        else
            Controls::showFigure(box, figure);
    }

    std::vector<Binding> m_bindings;
    std::vector<QWidget *> m_boxes;
};

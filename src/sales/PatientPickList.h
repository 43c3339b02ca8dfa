#pragma once

#include "widgets/TypeAheadList.h"

class Database;
class QLineEdit;

// The patients of earlier bills (SaleBillLookUps's patient search), listed
// under the retail bill's patient box as a name is typed there, never as a
// pick or a loaded bill writes it: a place for the row number, then the
// name, age, mobile, address and due. It floats over the line editor and
// the grid of its panel, 11000 by 5000 twips where the panel has the room.
class PatientPickList : public TypeAheadList
{
    Q_OBJECT

public:
    PatientPickList(Database &db, QLineEdit *patient, QWidget *panel);

    // The box took the focus: what is typed lists, under the box.
    void typingStarts();
    // The box lost it.
    void typingEnds() { m_typing = false; }

private:
    QLineEdit *m_patient;
    bool m_typing = false;
};

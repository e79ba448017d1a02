// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's document: empty. It holds no data and saving or loading writes and reads
// nothing; it exists as long as the main frame, as the program's single document.

#include <QObject>

class CDizuzoreDoc : public QObject {
    Q_OBJECT
public:
    explicit CDizuzoreDoc(QObject* parent = nullptr) : QObject(parent) { setObjectName("CDizuzoreDoc"); }
};

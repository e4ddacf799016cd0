#pragma once

#include "KNDataBase.h"

/**
 * A store for client configuration rows, kept beside the other stores but holding no table yet: the engine gives it
 * its thread and flush timer, and its load, add and delete slots answer nothing and change nothing. The facade does
 * not create it; a component that needs configuration rows in SQLite builds it and registers its tables here.
 */
class KILN_DB_EXPORT KNConfigDB : public KNDataBase
{
    Q_OBJECT
public:
    explicit KNConfigDB(QObject* parent = nullptr);
    ~KNConfigDB() override;

Q_SIGNALS:
    /// The answer of SlotLoadConfigDataBegin once configuration rows exist; never emitted while there are none.
    void SigLoadConfigDataEnd();

public Q_SLOTS:
    void SlotLoadConfigDataBegin();
    void SlotAddConfigData();
    void SlotDeleteConfigData();
};

#include "KNConfigDB.h"

KNConfigDB::KNConfigDB(QObject* parent)
    : KNDataBase(QStringLiteral("db_config_connection"), parent)
{
}

KNConfigDB::~KNConfigDB()
{
    Shutdown();
}

// No configuration table exists: there is nothing to load, queue or delete.
void KNConfigDB::SlotLoadConfigDataBegin() {}

void KNConfigDB::SlotAddConfigData() {}

void KNConfigDB::SlotDeleteConfigData() {}

#include "kiln_paramcore.h"

#include <QUuid>

kiln_paramcore::kiln_paramcore()
    : m_uid(QUuid::createUuid().toString())
{
}

kiln_paramcore::kiln_paramcore(const kiln_paramcore& other)
    : QObject()
    , m_reqType(other.m_reqType)
    , m_reqMode(other.m_reqMode)
    , m_req(other.m_req)
    , m_uid(other.m_uid)
    , m_params(other.m_params)
    , m_sort(other.m_sort)
    , m_conditions(other.m_conditions)
    , m_server(other.m_server)
    , m_userData(other.m_userData)
    , m_sourceFile(other.m_sourceFile)
    , m_destPath(other.m_destPath)
{
}

kiln_paramcore::~kiln_paramcore() = default;

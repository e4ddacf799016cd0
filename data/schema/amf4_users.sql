-- Global store of the remembered users and the regional servers.
CREATE TABLE tb_users (
    UserName VARCHAR NOT NULL UNIQUE,
    Password VARCHAR,
    RememberMe BOOL DEFAULT 0,
    AutoLogin BOOL DEFAULT 0,
    ServerId VARCHAR
);
CREATE TABLE tb_servers (
    ServerId VARCHAR NOT NULL UNIQUE,
    ServerUrl VARCHAR,
    ServerName VARCHAR,
    FtpServer VARCHAR,
    UdtServer VARCHAR,
    UdtPort VARCHAR,
    AsperaServer VARCHAR,
    AsperaPort VARCHAR,
    WebsocketServer VARCHAR,
    WebsocketPort VARCHAR,
    NetworkOperator VARCHAR
);

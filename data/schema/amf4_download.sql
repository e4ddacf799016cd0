-- Per-user store of the download tasks and their files.
CREATE TABLE tb_tasks (
    UniqueId VARCHAR NOT NULL UNIQUE,
    TaskIncId VARCHAR,
    TaskId VARCHAR,
    SceneName VARCHAR,
    Layer VARCHAR,
    ProjId VARCHAR,
    ProjName VARCHAR,
    Dest VARCHAR,
    SubCenterId VARCHAR,
    BeginTime DATETIME,
    EndTime DATETIME,
    RenderStatus INT DEFAULT 0,
    Status INT DEFAULT 0,
    WaitFiles INT DEFAULT 0,
    RunFiles INT DEFAULT 0,
    PauseFiles INT DEFAULT 0,
    FinishFiles INT DEFAULT 0,
    FailedFiles INT DEFAULT 0,
    SkippedFiles INT DEFAULT 0,
    AutoDownload BOOL DEFAULT 0,
    CompressDownload BOOL DEFAULT 0,
    Priority INTEGER DEFAULT 0
);
CREATE TABLE tb_files (
    TaskUId VARCHAR NOT NULL,
    FileId VARCHAR NOT NULL,
    SubCenterId VARCHAR,
    FileName VARCHAR,
    FileSrc VARCHAR,
    FileDest VARCHAR,
    BeginTime DATETIME,
    EndTime DATETIME,
    FileTime DATETIME,
    Status INT DEFAULT 0,
    CurSize INTEGER DEFAULT 0,
    TotalSize INTEGER DEFAULT 0,
    Rate REAL DEFAULT 0,
    Reason VARCHAR,
    TransferId INTEGER DEFAULT 0,
    UNIQUE (TaskUId, FileId)
);
CREATE INDEX idx_files_task ON tb_files (TaskUId);

-- Per-user store of the upload jobs and their files.
CREATE TABLE tb_jobs (
    ProjId VARCHAR NOT NULL,
    ProjName VARCHAR,
    JobId VARCHAR NOT NULL,
    JobName VARCHAR,
    JobTime DATETIME,
    JobTotalCount INT DEFAULT 0,
    JobFinishCount INT DEFAULT 0,
    JobFailedCount INT DEFAULT 0,
    JobStatus INT DEFAULT 9,
    Priority INTEGER DEFAULT 0,
    UNIQUE (ProjId, JobId)
);
CREATE TABLE tb_files (
    FileId VARCHAR NOT NULL,
    JobId VARCHAR,
    FileSrc VARCHAR NOT NULL,
    FileDest VARCHAR,
    FileSize INTEGER DEFAULT 0,
    FileStatus INT DEFAULT 0,
    FileProgress INT DEFAULT 0,
    FileSubCenterId VARCHAR,
    FileTime DATETIME,
    FailReason VARCHAR,
    UNIQUE (FileId, FileSrc)
);

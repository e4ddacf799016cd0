-- Per-user store of the jobs this client submitted and watches on the push channel.
CREATE TABLE tb_web (
    JobId VARCHAR NOT NULL UNIQUE,
    State INT DEFAULT 0,
    JobStatus INT DEFAULT 0
);

-- Global store of the advertisements and their images.
CREATE TABLE tb_ad (
    Id VARCHAR,
    Title VARCHAR,
    Type VARCHAR,
    Version VARCHAR NOT NULL,
    Language VARCHAR NOT NULL,
    UNIQUE (Version, Language)
);
CREATE TABLE tb_data (
    Name VARCHAR,
    Src VARCHAR NOT NULL,
    Link VARCHAR,
    Path VARCHAR,
    Language VARCHAR NOT NULL,
    UNIQUE (Src, Language)
);

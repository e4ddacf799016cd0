#pragma once

/// The API call a request record describes; decides its URL and the signal its reply comes back on.
enum HTTP_REQ {
    HR_UNKNOW = 0,
    HR_JOB = 1001,
    HR_JOB_STOP = 1002,
    HR_JOB_FORMALRENDER = 1003,
    HR_JOB_DELETE = 1004,
    HR_JOB_OUTPUT = 1005,
    HR_JOB_RESTART = 1006,
    HR_JOB_START = 1007,
    HR_JOB_INFO = 1008,
    HR_JOB_TAGS = 1009,
    HR_JOB_CREATETAG = 1010,
    HR_JOB_DELTAG = 1011,
    HR_JOB_UPDATETAG = 1012,
    HR_JOB_SUBMIT = 1013,
    HR_JOB_AUTODOWNLOAD = 1014,
    HR_JOB_REPAIR = 1015,
    HR_JOB_PRIORITY = 1016,
    HR_JOB_SPLITRENDER_PREVIEW = 1017,
    HR_JOB_ACCELERATE = 1018,
    HR_JOB_DUPLICATE = 1020,
    HR_JOB_FIND = 1021,      ///< the job list, asked for one job (not a page of the render-job list)
    HR_JOB_INFO_FIND = 1022, ///< a job's information, asked for by a look-up (not for the render-job page)
    HR_FRAME = 2001,
    HR_FRAME_SKIP = 2002,
    HR_FRAME_RESET = 2003,
    HR_FRAME_RESETFAILED = 2004,
    HR_FRAME_OUTPUT = 2005,
    HR_FRAME_LOG = 2006,
    HR_FRAME_SCREEN = 2007,
    HR_FRAME_MULTI_OUTPUT = 2008,
    HR_USER_LOGIN = 3001,
    HR_USER_INFO = 3002,
    HR_USER_LOGOUT = 3003,
    HR_USER_AUTH_KEY = 3004,
    HR_POOL_LIST = 4001,
    HR_PROJECT_LIST = 4002,
    HR_FTP_LOGIN = 4003,
    HR_SUBCENTER = 4004,
    HR_TRANFER_PARAM = 4005,
    HR_CHECKUPDATE = 4006,
    HR_ADINFO = 4007,
    HR_DOWNLOAD = 4008,
    HR_TRANS_SECRET = 4009,
    HR_UPDATESUBFILES = 4012,
    HR_ANNOUNCE = 4013,
    HR_ERRORCODE = 4014,
    HR_UPDATEINFO = 4015,
    HR_FILE_EXTRACT = 5001,
    HR_FILE_ASY_EXTRACT = 5002,
    HR_FILE_ASY_EXTRACT_STATUS = 5003,
    HR_FILE_ASY_ARCHIVE = 5004,
    HR_FILE_ASY_ARCHIVE_STATUS = 5005,
    HR_FILE_CHECK = 5006,
    HR_FILE_ASY_CHECK = 5007,
    HR_FILE_ASY_CHECK_STATUS = 5008,
};

/// How the parameters travel: in the URL's query (GET) or as the form body (POST).
enum REQ_MODE {
    REQ_GET = 0,
    REQ_POST = 1,
};

/// How the engine queues a record before sending it.
enum REQ_TYPE {
    REQ_REPEATED = 0, ///< first in, first out; all of it goes out on each dispatch
    REQ_NOREPEAT = 1, ///< one per request id: a newer record replaces a waiting older one
    REQ_LIMITED = 2,  ///< first in, first out, at most 5 in flight
};

# The one place where the versions of the deliverables are set.
# Product and file versions are four numbers, each followed by a comma and a blank.
set(QORVEL_PRODUCT_VERSION "10, 5, 0, 0")
set(QORVEL_FILE_VERSION    "10, 5, 0, 0")
set(QORVEL_SPECIAL_BUILD   "")
# English (United States), Unicode code page.
set(QORVEL_TRANSLATION     "0409 04B0")

# Sources compiled on their own in a batched (unity) build, each with the reason it cannot
# share a batch. None is needed now: a helper two sources share has one home (src/platform,
# or tests/support for the tests), and a file-local name is named for what it is, so it
# cannot meet a neighbour's. A configure with -DORMELIN_UNITY_BATCH_SIZE=0 puts each
# folder's sources in one batch and shows every clash a later batching could bring about.
set(ORMELIN_UNITY_ALONE
)

// Screen tests wait on the real host; on a busy machine a round of statements can take longer than the default second.
import { configure } from "@testing-library/react";

configure({ asyncUtilTimeout: 10000 });

// Imported first by the page's entry: React's scheduler picks its way of queuing work when it loads.
import { provide_set_immediate } from "@/platform/immediate_task";

provide_set_immediate();

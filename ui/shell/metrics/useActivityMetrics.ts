/**
 * The root's metrics cache: the per-run metrics the core keeps, growing while the recent runs without
 * them are measured. A change of inputs cancels the running pass; once that pass has finished the run it
 * was on, a fresh pass starts for the latest inputs, so no run waits for the next reload.
 *
 * @example
 *   const { state: { metrics, pending } } = useActivityMetrics(data.activities, today, 460);
 */
import { useEffect, useMemo, useRef, useState } from 'react';
import type { Activity } from '../../engine/activities/activity';
import { createCommands } from '../../engine/commands/commands';
import { invoke } from '../../platform/ipc';
import type { ActivityMetrics } from '../../engine/metrics/activityMetrics';
import type { ActivityMetricsState } from '../../engine/viewInputs';
import { useLatest } from '../../platform/hooks/useLatest';
import { runMetricsPass, sameMetricsState, type MetricsPassInputs, type PassControl } from './metricsPass';

const commands = createCommands(invoke);

const emptyState: ActivityMetricsState = { metrics: new Map(), pending: 0 };

interface PassQueue {
  running: PassControl | null;
  /** The latest inputs, waiting for the running pass to end. */
  waiting: MetricsPassInputs | null;
}

function startWaitingPass(queue: PassQueue, publish: (state: ActivityMetricsState) => void): void {
  const inputs = queue.waiting;
  if (queue.running !== null || inputs === null) return;
  const control: PassControl = { cancelled: false };
  queue.running = control;
  queue.waiting = null;
  void runMetricsPass(commands, inputs, control, publish).finally(() => {
    queue.running = null;
    startWaitingPass(queue, publish);
  });
}

/**
 * `activities` is null or undefined while they load; `stored`, the metrics read with them, are shown until
 * the first pass hands out its own.
 */
export function useActivityMetrics(
  activities: readonly Activity[] | null | undefined,
  today: string,
  windowDays = 190,
  stored?: ReadonlyMap<string, ActivityMetrics>,
): { state: ActivityMetricsState } {
  const [state, setState] = useState<ActivityMetricsState>(emptyState);
  const queue = useRef<PassQueue>({ running: null, waiting: null });
  // Read with these activities, in the same reload: the pass takes them rather than reading them again.
  const latestStored = useLatest(stored);

  useEffect(() => {
    const passes = queue.current;
    passes.waiting = activities ? { activities, today, windowDays, stored: latestStored.current } : null;
    // A pass that finds what is shown already (no stored metrics, nothing to measure) leaves the state as
    // it is, so nothing that reads the metrics is worked out or drawn again for it.
    startWaitingPass(passes, (next) => setState((shown) => (sameMetricsState(shown, next) ? shown : next)));
    return () => {
      if (passes.running !== null) passes.running.cancelled = true;
      passes.waiting = null;
    };
  }, [activities, today, windowDays, latestStored]);

  const shown = useMemo(() => (state === emptyState && stored ? { metrics: stored, pending: 0 } : state), [state, stored]);
  return { state: shown };
}

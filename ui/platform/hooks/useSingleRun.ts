import { useState } from 'react';

export interface SingleRun {
  /** True from the start of a run until it ends. */
  running: boolean;
  /** Starts the work unless a run is still going, in which case the call does nothing. */
  run(work: () => Promise<void>): Promise<void>;
}

/**
 * One run at a time for work that writes more than once: a second press while the first still runs
 * must not start it again, also when it comes before the page has redrawn its disabled button.
 *
 * @example
 *   const accepting = useSingleRun();
 *   <WorkingButton working={accepting.running} workingText="Accepting…" onClick={() => void accepting.run(accept)}>Accept</WorkingButton>
 */
export function useSingleRun(): SingleRun {
  const [running, setRunning] = useState(false);
  const [runner] = useState(() => {
    let busy = false;
    return async (work: () => Promise<void>) => {
      if (busy) return;
      busy = true;
      setRunning(true);
      try {
        await work();
      } finally {
        busy = false;
        setRunning(false);
      }
    };
  });
  return { running, run: runner };
}

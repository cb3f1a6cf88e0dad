import { useEffect, useState } from 'react';
import { commands } from '../../platform/commands';
import type { WeekViewProps } from './weekViewProps';

/** The ids of activities with a stored file, asked again whenever the activities change; a failure keeps the last set. */
export function useFileIds(activities: WeekViewProps['activities']): ReadonlySet<string> {
  const [ids, setIds] = useState<ReadonlySet<string>>(new Set());
  useEffect(() => {
    // A list asked for before the activities changed again, or arriving after the view closed, is dropped.
    let current = true;
    commands.listActivityFileIds().then(
      (list) => {
        if (current) setIds(new Set(list));
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [activities]);
  return ids;
}

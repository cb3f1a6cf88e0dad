import { useEffect, useState } from 'react';
import { BrandMark } from '../methods/BrandMark';
import { LoadingMark } from '../methods/LoadingMark';
import { MethodsProvider } from '../methods/MethodsProvider';
import { MethodsView } from '../methods/MethodsView';
import { errorText, invoke } from './ipc';

type LoadState = { status: 'loading' } | { status: 'ready'; activities: number } | { status: 'failed'; error: string };

/** Placeholder root until the views arrive: proves that the page reaches the native core and shows the Methods view. */
export function App() {
  const [state, setState] = useState<LoadState>({ status: 'loading' });

  useEffect(() => {
    let live = true;
    Promise.all([invoke('get_settings'), invoke('list_activities')])
      .then(([, activities]) => {
        const count = Array.isArray(activities) ? activities.length : 0;
        if (live) setState({ status: 'ready', activities: count });
      })
      .catch((error: unknown) => {
        if (live) setState({ status: 'failed', error: errorText(error) });
      });
    return () => {
      live = false;
    };
  }, []);

  return (
    <MethodsProvider>
      <main className="placeholder">
        <h1>
          <BrandMark size={32} /> Paceloom
        </h1>
        {state.status === 'loading' && (
          <p className="count">
            <LoadingMark size={18} className="mark-syncing" /> Loading…
          </p>
        )}
        {state.status === 'ready' && <p className="count">{activityCount(state.activities)}</p>}
        {state.status === 'failed' && <p className="error">{state.error}</p>}
        {state.status === 'ready' && <MethodsView />}
      </main>
    </MethodsProvider>
  );
}

function activityCount(n: number): string {
  return n === 1 ? '1 activity' : `${n} activities`;
}

/**
 * The offer of a newer release found at start: its notes on request, "Install and restart" with the
 * download's progress, or "Later". A failed install shows its text and offers the install again.
 */
import { Fragment, useMemo, useRef, useState } from 'react';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { errorText } from '../../platform/ipc';
import type { Update } from '../../platform/services';
import { updateNotes } from './changelog';
import { ReleaseNotes } from './ReleaseNotes';
import { downloadingText, installUpdate } from './updateService';

export interface UpdateBannerProps {
  update: Update;
  onDismiss: () => void;
}

type InstallState = { phase: 'offer'; error: string } | { phase: 'downloading'; percent: number | null };

export function UpdateBanner({ update, onDismiss }: UpdateBannerProps) {
  const notes = useMemo(() => updateNotes(update, update.currentVersion), [update]);
  const [notesOpen, setNotesOpen] = useState(false);
  const [state, setState] = useState<InstallState>({ phase: 'offer', error: '' });
  const installing = useRef(false);
  // The download's progress takes the links away, the focused "Install and restart" with them: the focus
  // waits for it to come back after a failure (a success restarts the program).
  const installLink = useRef<HTMLButtonElement>(null);
  const handOffFocus = useFocusHandOff();

  const install = async () => {
    if (installing.current) return;
    installing.current = true;
    setState({ phase: 'offer', error: '' });
    let downloading = false;
    const showProgress = (percent: number | null) => {
      if (!downloading && document.activeElement === installLink.current) handOffFocus(() => installLink.current);
      downloading = true;
      setState({ phase: 'downloading', percent });
    };
    try {
      await installUpdate(update, showProgress);
    } catch (error) {
      setState({ phase: 'offer', error: errorText(error) });
    } finally {
      installing.current = false;
    }
  };

  const links = [
    ...(notes.length > 0
      ? [
          <button key="notes" type="button" className="link" aria-expanded={notesOpen} onClick={() => setNotesOpen(!notesOpen)}>
            {notesOpen ? "Hide what's new" : "What's new"}
          </button>,
        ]
      : []),
    <button key="install" ref={installLink} type="button" className="link" onClick={() => void install()}>
      Install and restart
    </button>,
    <button key="later" type="button" className="link" onClick={onDismiss}>
      Later
    </button>,
  ];

  return (
    <div className="banner release-banner">
      <div>
        Paceloom {update.version} is available.{' '}
        {state.phase === 'downloading' ? (
          <span className="muted">{downloadingText(state.percent)}</span>
        ) : (
          <>
            {state.error && <span className="muted">{state.error} </span>}
            {links.map((link, at) => (
              <Fragment key={at}>
                {at > 0 && ' · '}
                {link}
              </Fragment>
            ))}
          </>
        )}
      </div>
      {notesOpen && <ReleaseNotes entries={notes} />}
    </div>
  );
}

/**
 * Every file (or export row) an import refused, each with its reason, in a list the person can scroll
 * through, select, and copy whole, so that they can find each one and fix or report it.
 */
import { useState } from 'react';

export interface RefusedListProps {
  refusals: readonly string[];
}

export function RefusedList({ refusals }: RefusedListProps) {
  const [status, setStatus] = useState('');

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(refusals.join('\n'));
      setStatus('Copied.');
    } catch {
      setStatus("Couldn't copy to the clipboard.");
    }
  };

  return (
    <div className="import-refusals">
      {/* Focusable, so that the keyboard can scroll a long list too. */}
      <ul className="import-refusal-list small" aria-label="Files that couldn't be read" tabIndex={0}>
        {refusals.map((refusal, i) => (
          <li key={i}>{refusal}</li>
        ))}
      </ul>
      <div className="row">
        <button type="button" onClick={() => void copy()}>
          Copy the list
        </button>
        {status && (
          <span className="muted small" role="status">
            {status}
          </span>
        )}
      </div>
    </div>
  );
}

import { useState } from 'react';
import { parseDuration } from '../../engine/dates/durations';
import { vdotFromPerformance } from '../../engine/paces/paces';
import type { Race } from '../../engine/types';
import { formatDecimals } from '../../engine/numbers/shown';

export interface RaceResultPromptProps {
  race: Race;
  onSave: (race: Race) => void;
}

export function RaceResultPrompt({ race, onSave }: RaceResultPromptProps) {
  const [text, setText] = useState('');
  const parsed = parseDuration(text);
  const resultTimeS = parsed !== null && parsed > 0 ? parsed : null;
  return (
    <div className="banner result-prompt">
      <b>How did {race.name} go?</b> Enter your finish time; it becomes your new fitness point.
      <div className="row">
        <input type="text" placeholder="3:08:12" aria-label={`${race.name} finish time`} value={text} onChange={(e) => setText(e.target.value)} />
        <button type="button" disabled={resultTimeS === null} onClick={() => resultTimeS !== null && onSave({ ...race, resultTimeS })}>
          Save result
        </button>
        {resultTimeS !== null && race.distanceM && (
          <span className="muted">VDOT {formatDecimals(vdotFromPerformance(race.distanceM, resultTimeS), 1)}</span>
        )}
      </div>
    </div>
  );
}

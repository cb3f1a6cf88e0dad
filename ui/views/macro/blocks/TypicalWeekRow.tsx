import { weekdayShortNames } from '../../shared/dayTexts';
import { countWords } from './blockChoices';
import { durationNoSeconds, sessionsByWeekday, type TypicalWeek } from './typicalWeek';

/** The sample week's line and its seven days. */
export function TypicalWeekRow({ week }: { week: TypicalWeek }) {
  const days = sessionsByWeekday(week.sessions);
  return (
    <div className="typical-week">
      <div className="small">
        A typical week: week {week.weekIndex + 1}, {week.km} km · {countWords(week.runCount, 'run')}
      </div>
      <div className="typical-days">
        {days.map((sessions, day) => (
          <div key={weekdayShortNames[day]} className="typical-day">
            <div className="typical-day-name small muted">{weekdayShortNames[day]}</div>
            {sessions.length === 0 && <div className="small muted">rest</div>}
            {sessions.map((session) => (
              <div key={session.id} className={session.sport === 'gym' ? 'typical-session small muted' : 'typical-session small'}>
                {session.title} <span className="num typical-time">{durationNoSeconds(session.durationS)}</span>
              </div>
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}

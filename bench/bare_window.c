/* The floor of the page benchmark's start-up to data: the least a GTK 3 + WebKitGTK window does to show the
 * rows the program's start-up reads. On a worker thread, as the program reads ahead, it reads the activity
 * list (the program's list statement) and the last 731 health days from the program's database, while the
 * main thread runs GTK and WebKit starts; a request that comes before the rows are read waits for them. It
 * hands them to a minimal page as the program hands answers of that size (over the custom scheme, or above
 * 192 KiB as a ticket collected over the script-message channel as one-byte text), and the page parses them,
 * keeps the parsed rows (as the program's page keeps its data) and paints their count and the latest rows.
 * The page's paint time, in ms since 1970, is printed on standard output; the window stays open until it is
 * ended, so that its memory can be read.
 *
 *   bench_bare_window <database>
 *
 * Plain C on purpose: it is a floor, so it is kept as small as a window showing these rows can be. */
#include <gtk/gtk.h>
#include <sqlite3.h>
#include <stdio.h>
#include <string.h>
#include <webkit2/webkit2.h>

#define LARGE_ANSWER_BYTES (192 * 1024)
#define TICKET_TYPE "application/x-bare-ticket"

static GBytes *activities, *health;
/* Set on the main thread once the worker has read both; requests for rows that came before wait here. */
static gboolean rows_read;
static GPtrArray *waiting;

/* The paint time is taken as recorder.js takes it: in a task queued right after the frame. */
static const char page[] =
    "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>Bare window</title></head>"
    "<body><p id=\"count\">Loading\u2026</p><ol id=\"rows\"></ol><script>\n"
    "const call = async (name) => {\n"
    "  const response = await fetch('bare://localhost/' + name);\n"
    "  if (response.headers.get('content-type') !== '" TICKET_TYPE "') return response.json();\n"
    "  return JSON.parse(await window.webkit.messageHandlers.bareAnswer.postMessage(await response.text()));\n"
    "};\n"
    "Promise.all([call('list_activities'), call('list_health')]).then(([rows, days]) => {\n"
    "  window.kept = { rows, days };\n"
    "  document.getElementById('count').textContent = rows.length + ' activities, ' + days.length + ' health days';\n"
    "  document.getElementById('rows').append(...rows.slice(-20).reverse().map((row) => {\n"
    "    const item = document.createElement('li');\n"
    "    item.textContent = row.start_local + ' ' + row.sport_type + ' ' + row.name + ' ' + (row.distance_m ?? '');\n"
    "    return item;\n"
    "  }));\n"
    "  requestAnimationFrame(() => setTimeout(() =>\n"
    "    window.webkit.messageHandlers.bareDone.postMessage(performance.timeOrigin + performance.now())));\n"
    "});\n"
    "</script></body></html>";

/* The program writes its answers in ASCII; the benchmark's rows are ASCII, so only quotes, backslashes and
 * control characters need escaping here. */
static void append_string(GString *out, const char *text) {
    g_string_append_c(out, '"');
    for (const unsigned char *c = (const unsigned char *)text; *c; ++c) {
        if (*c == '"' || *c == '\\') {
            g_string_append_c(out, '\\');
            g_string_append_c(out, (char)*c);
        } else if (*c < 0x20) {
            g_string_append_printf(out, "\\u%04x", *c);
        } else {
            g_string_append_c(out, (char)*c);
        }
    }
    g_string_append_c(out, '"');
}

/* Columns named in `raw` hold JSON already (tags, zones, flags turned into true/false by the statement);
 * from column `optional_from` on, a missing value is left out, as the program leaves it out. */
static GBytes *rows_json(sqlite3 *db, const char *sql, const char *bound, const char *const *raw,
                         int optional_from) {
    sqlite3_stmt *st = NULL;
    if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK) {
        fprintf(stderr, "bench_bare_window: %s\n", sqlite3_errmsg(db));
        exit(1);
    }
    if (bound) sqlite3_bind_text(st, 1, bound, -1, SQLITE_TRANSIENT);
    const int columns = sqlite3_column_count(st);
    gchar **keys = g_new0(gchar *, columns + 1);
    gboolean *is_raw = g_new0(gboolean, columns);
    for (int column = 0; column < columns; ++column) {
        keys[column] = g_strdup_printf(",\"%s\":", sqlite3_column_name(st, column));
        is_raw[column] = g_strv_contains(raw, sqlite3_column_name(st, column));
    }
    GString *out = g_string_sized_new(1 << 20);
    g_string_append_c(out, '[');
    for (int row = 0; sqlite3_step(st) == SQLITE_ROW; ++row) {
        g_string_append(out, row ? ",{" : "{");
        gboolean first = TRUE;
        for (int column = 0; column < columns; ++column) {
            const int type = sqlite3_column_type(st, column);
            if (type == SQLITE_NULL && column >= optional_from) continue;
            g_string_append(out, keys[column] + first);
            first = FALSE;
            const char *value = (const char *)sqlite3_column_text(st, column);
            if (type == SQLITE_NULL) {
                g_string_append(out, "null");
            } else if (type == SQLITE_TEXT && !is_raw[column]) {
                append_string(out, value);
            } else {
                g_string_append(out, value);
            }
        }
        g_string_append_c(out, '}');
    }
    g_strfreev(keys);
    g_free(is_raw);
    g_string_append_c(out, ']');
    sqlite3_finalize(st);
    return g_string_free_to_bytes(out);
}

static void read_rows(const char *path) {
    sqlite3 *db = NULL;
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
        fprintf(stderr, "bench_bare_window: cannot open %s\n", path);
        exit(1);
    }
    static const char *const raw[] = {"is_commute", "is_trainer", "tags", "hr_zones_s", NULL};
    activities = rows_json(
        db,
        "SELECT id, start_local, sport_type, name, distance_m, moving_time_s, elapsed_time_s, elevation_gain_m, "
        "avg_speed_mps, max_speed_mps, avg_cadence, relative_effort, calories, "
        "CASE is_commute WHEN 0 THEN 'false' WHEN 1 THEN 'true' END AS is_commute, "
        "CASE is_trainer WHEN 0 THEN 'false' WHEN 1 THEN 'true' END AS is_trainer, "
        "COALESCE(tags_json, 'null') AS tags, training_load, avg_hr, max_hr, hr_zones_json AS hr_zones_s, source "
        "FROM activity ORDER BY start_local",
        NULL, raw, 16);
    GDateTime *now = g_date_time_new_now_local();
    GDateTime *from = g_date_time_add_days(now, -731);
    gchar *day = g_date_time_format(from, "%Y-%m-%d");
    health = rows_json(db,
                       "SELECT date, resting_hr AS restingHr, hrv_night AS hrvNight, hrv_weekly AS hrvWeekly, "
                       "hrv_status AS hrvStatus, hrv_low AS hrvLow, hrv_high AS hrvHigh, sleep_s AS sleepS, "
                       "sleep_score AS sleepScore, body_battery_max AS bodyBatteryMax, "
                       "body_battery_min AS bodyBatteryMin, stress_avg AS stressAvg "
                       "FROM daily_health WHERE date >= ?1 ORDER BY date",
                       day, raw, G_MAXINT);
    g_free(day);
    g_date_time_unref(from);
    g_date_time_unref(now);
    sqlite3_close(db);
}

static void answer(WebKitURISchemeRequest *request, GBytes *body, const char *type) {
    GInputStream *stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse *response = webkit_uri_scheme_response_new(stream, (gint64)g_bytes_get_size(body));
    SoupMessageHeaders *headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type);
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_response_set_content_type(response, type);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
}

/* The rows by command name; each is handed over once, as the program hands an answer, and then let go. */
static GBytes **rows_of(const char *name) {
    return strcmp(name, "list_activities") == 0 ? &activities : strcmp(name, "list_health") == 0 ? &health : NULL;
}

static void answer_rows(WebKitURISchemeRequest *request) {
    const char *name = webkit_uri_scheme_request_get_path(request) + 1;
    GBytes **rows = rows_of(name);
    if (*rows == NULL) {
        GError *error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "the rows were handed over already");
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
    } else if (g_bytes_get_size(*rows) > LARGE_ANSWER_BYTES) {
        GBytes *ticket = g_bytes_new_static(name, strlen(name));
        answer(request, ticket, TICKET_TYPE);
        g_bytes_unref(ticket);
    } else {
        answer(request, *rows, "application/json");
        g_clear_pointer(rows, g_bytes_unref);
    }
}

static void on_request(WebKitURISchemeRequest *request, gpointer unused) {
    (void)unused;
    const char *name = webkit_uri_scheme_request_get_path(request) + 1;
    if (rows_of(name) == NULL) {
        GBytes *body = g_bytes_new_static(page, sizeof page - 1);
        answer(request, body, "text/html");
        g_bytes_unref(body);
    } else if (!rows_read) {
        g_ptr_array_add(waiting, g_object_ref(request));
    } else {
        answer_rows(request);
    }
}

static gboolean on_rows_read(gpointer unused) {
    (void)unused;
    rows_read = TRUE;
    for (guint i = 0; i < waiting->len; ++i) answer_rows(g_ptr_array_index(waiting, i));
    g_ptr_array_set_size(waiting, 0);
    return G_SOURCE_REMOVE;
}

static gpointer read_rows_on_worker(gpointer path) {
    read_rows(path);
    g_idle_add(on_rows_read, NULL);
    return NULL;
}

static gboolean on_collect(WebKitUserContentManager *content, JSCValue *ticket, WebKitScriptMessageReply *reply,
                           gpointer unused) {
    (void)content, (void)unused;
    gchar *name = jsc_value_to_string(ticket);
    GBytes **rows = rows_of(name);
    g_free(name);
    if (rows == NULL || *rows == NULL) {
        webkit_script_message_reply_return_error_message(reply, "no answer waits under this ticket");
        return TRUE;
    }
    /* The script value keeps its own copy of the text. */
    JSCValue *value = jsc_value_new_string_from_bytes(jsc_value_get_context(ticket), *rows);
    g_clear_pointer(rows, g_bytes_unref);
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    return TRUE;
}

static void on_done(WebKitUserContentManager *content, WebKitJavascriptResult *painted, gpointer unused) {
    (void)content, (void)unused;
    printf("%.3f\n", jsc_value_to_double(webkit_javascript_result_get_js_value(painted)));
    fflush(stdout);
}

/* The program's choice of painting (src/shell/painting.h), so that the floor paints as the program does:
 * without a DRM render node, no GPU, WebKit is told to paint on the CPU, with the system's allocator in
 * two arenas. */
static void choose_painting(void) {
    gboolean render_node = FALSE;
    GDir *dri = g_dir_open("/dev/dri", 0, NULL);
    if (dri) {
        for (const char *name; (name = g_dir_read_name(dri)) != NULL;)
            if (g_str_has_prefix(name, "renderD")) render_node = TRUE;
        g_dir_close(dri);
    }
    if (render_node) return;
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
    if (g_strcmp0(g_getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING"), "1") != 0) return;
    g_setenv("Malloc", "1", FALSE);
    g_setenv("MALLOC_ARENA_MAX", "2", FALSE);
}

int main(int argc, char **argv) {
    choose_painting();
    gtk_init(&argc, &argv);
    if (argc != 2) {
        fprintf(stderr, "usage: bench_bare_window <database>\n");
        return 2;
    }
    WebKitWebContext *context = webkit_web_context_new();
    webkit_web_context_register_uri_scheme(context, "bare", on_request, NULL, NULL);
    WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");

    GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 820);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    WebKitWebView *view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, NULL));
    WebKitUserContentManager *content = webkit_web_view_get_user_content_manager(view);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, "bareAnswer", NULL);
    g_signal_connect(content, "script-message-with-reply-received::bareAnswer", G_CALLBACK(on_collect), NULL);
    webkit_user_content_manager_register_script_message_handler(content, "bareDone");
    g_signal_connect(content, "script-message-received::bareDone", G_CALLBACK(on_done), NULL);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show_all(window);
    waiting = g_ptr_array_new_with_free_func(g_object_unref);
    /* Read on a worker while WebKit starts its web process, as the program reads ahead. */
    g_thread_unref(g_thread_new("rows", read_rows_on_worker, argv[1]));
    webkit_web_view_load_uri(view, "bare://localhost/");
    gtk_main();
    return 0;
}
